/*
 * Lays out a heading, a wrapping text and an OK button, and turns the way the dialog closes into a
 * bool. The button closes it with true, and `show` awaits the navigator's result and converts it.
 */
#include "widgets/message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "widgets/plain_label.h"
#include "widgets/shown_text.h"

// m_text is declared before m_body, so it is already bounded when the label is built from it.
// `text()` therefore returns what is shown, not the whole argument.
MessageDialog::MessageDialog(const QString& title, const QString& text, QWidget* parent)
    : RoundedDialog(12, parent),
      m_text(shown_text::bounded(text)),
      m_body(new PlainLabel(m_text, this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  const ThemeData theme = AppTheme::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 12);
  column->setSpacing(16);
  auto* heading = new PlainLabel(shown_text::bounded(title), this);
  heading->setFont(theme.font(20, QFont::Medium));
  column->addWidget(heading);
  m_body->setWordWrap(true);
  m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_body->setFont(theme.font(14));
  m_body->setMaximumWidth(460);
  column->addWidget(m_body);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_ok->setFlat(true);
  m_ok->setCursor(Qt::PointingHandCursor);
  m_ok->setFont(theme.font(14, QFont::Medium));
  buttons->addWidget(m_ok);
  column->addLayout(buttons);
  m_ok->setDefault(true);
  connect(m_ok, &QPushButton::clicked, this, [this] { closeWith(true); });
}

QCoro::Task<bool> MessageDialog::show(Navigator* navigator, MessageDialog* dialog) {
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  const QVariant result = co_await navigator->showDialog(dialog, options);
  // An invalid QVariant converts to false, so closing without a value counts as not pressing OK.
  co_return result.toBool();
}
