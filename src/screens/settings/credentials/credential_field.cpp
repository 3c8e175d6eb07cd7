/*
 * Combines a label, a line edit, a character counter and an error line into one form field. Every
 * text change and every callback of AppearanceWatch leads to refresh, which redraws counter, echo
 * mode and colours from the current state. The error line is apart from this: only validate sets
 * it, so a message stays while the user types until the next check.
 */
#include "settings/credentials/credential_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "settings/credentials/credential_rules.h"
#include "widgets/plain_label.h"

CredentialField::CredentialField(const QString& label, QString emptyMessage, bool password, QWidget* parent)
    : QWidget(parent),
      m_emptyMessage(std::move(emptyMessage)),
      m_label(new PlainLabel(label)),
      m_edit(new QLineEdit),
      m_error(new PlainLabel),
      m_counter(new PlainLabel),
      m_hidden(password) {
  m_edit->setMaxLength(credential_rules::kFieldLimit);
  m_edit->setAccessibleName(label);
  m_error->setWordWrap(true);
  m_error->hide();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(4);
  column->addWidget(m_label);
  auto* entry = new QHBoxLayout;
  entry->setSpacing(4);
  entry->addWidget(m_edit, 1);
  // A plain field gets no eye button, so m_eye stays null and m_hidden stays false; refresh tests
  // the pointer.
  if (password) {
    m_eye = new QToolButton;
    m_eye->setAutoRaise(true);
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setFixedSize(36, 36);
    m_eye->setIconSize(QSize(22, 22));
    entry->addWidget(m_eye);
    // The click only flips the state; refresh derives echo mode, icon and accessible name from it,
    // so the three cannot disagree.
    connect(m_eye, &QToolButton::clicked, this, [this] {
      m_hidden = !m_hidden;
      refresh();
    });
  }
  column->addLayout(entry);
  auto* under = new QHBoxLayout;
  under->addWidget(m_error, 1);
  under->addWidget(m_counter, 0, Qt::AlignRight | Qt::AlignTop);
  column->addLayout(under);
  connect(m_edit, &QLineEdit::textChanged, this, [this] { refresh(); });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

QString CredentialField::text() const { return m_edit->text(); }

void CredentialField::setText(const QString& text) {
  // A stored value may be longer than what may be typed; it is shown whole.
  m_edit->setMaxLength(std::max<int>(credential_rules::kFieldLimit, int(text.size())));
  // Comes after the limit is raised, since QLineEdit cuts a text to its maximum length. A value of
  // 45 characters raises the limit to 45, shows "45/30" and is refused by validate; a later value
  // of 10 brings the limit back to 30.
  m_edit->setText(text);
}

bool CredentialField::validate() {
  const std::optional<QString> error = credential_rules::fieldError(text(), m_emptyMessage);
  m_error->setText(error.value_or(QString()));
  m_error->setVisible(error.has_value());
  return !error;
}

void CredentialField::refresh() {
  m_edit->setEchoMode(m_hidden ? QLineEdit::Password : QLineEdit::Normal);
  if (m_eye) {
    m_eye->setIcon(AppIcon::icon(m_hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                                 AppTheme::getTextColor(false), 22));
    // The icon shows the present state, while the accessible name tells what a press will do.
    m_eye->setAccessibleName(m_hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
  }
  // QString::size counts UTF-16 units, as the length rule does, so an emoji can count as two.
  m_counter->setText(QStringLiteral("%1/%2").arg(text().size()).arg(credential_rules::kFieldLimit));
  AppTextStyles::apply(m_label, AppTextStyles::text(13, QFont::Medium, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_edit, AppTextStyles::text(15, QFont::Normal, AppTheme::getTextColor(true)));
  AppTextStyles::apply(m_counter, AppTextStyles::text(11, QFont::Normal, AppTheme::getTextColor(false)));
  AppTextStyles::apply(m_error, AppTextStyles::text(12, QFont::Normal, noticeColour(NoticeKind::Failure)));
}
