/*
 * Stacks an input box over an error label that stays hidden until an error is set and, for picked
 * fields, turns a left click on the box or its edit into one signal. The owner judges the text and
 * passes the result to setError(). The event filter does nothing until setPickedByTap() installs
 * it.
 */
#include "auth/signup_field.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/input_box.h"
#include "widgets/plain_label.h"

SignupField::SignupField(const QString& hint, QWidget* leading, QWidget* parent)
    : QWidget(parent), m_box(new InputBox(leading)), m_error(new PlainLabel) {
  edit()->setPlaceholderText(hint);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(m_box);
  column->addWidget(m_error);
  m_error->setContentsMargins(16, 0, 16, 0);
  m_error->setWordWrap(true);
  // While hidden, the label takes neither height nor spacing in the column.
  m_error->hide();
  AppTextStyles::follow(m_error, AppTextStyles::redText);
}

SignupField::SignupField(const QString& hint, const QString& symbol, QWidget* parent)
    : SignupField(hint, new AppIcon(symbol, AppTheme::blue()), parent) {}

QLineEdit* SignupField::edit() const { return m_box->edit(); }

void SignupField::setTrailing(QWidget* trailing) { m_box->setTrailing(trailing); }

// Read-only blocks typing, yet code can still set the text. Both widgets get the filter because a
// click may land on the edit or beside it.
void SignupField::setPickedByTap() {
  edit()->setReadOnly(true);
  edit()->setCursor(Qt::PointingHandCursor);
  m_box->setCursor(Qt::PointingHandCursor);
  edit()->installEventFilter(this);
  m_box->installEventFilter(this);
}

// Presence decides, not content: an empty message would still show the label.
void SignupField::setError(const std::optional<QString>& error) {
  m_error->setText(error.value_or(QString()));
  m_error->setVisible(error.has_value());
}

void SignupField::setTextSize(double size) { m_box->setTextFont(AppTextStyles::text(size).font); }

bool SignupField::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edit() || watched == m_box) && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    emit tapped();
    // The release ends here; other buttons and events pass on.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
