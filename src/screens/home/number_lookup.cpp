#include "home/number_lookup.h"

#include <QLineEdit>

#include "api/auth_api.h"
#include "support/async.h"

namespace {

QString digitsOnly(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits.left(NumberLookup::kDigits);
}

}  // namespace

NumberLookup::NumberLookup(QLineEdit* field) : QObject(field), m_field(field) {
  m_field->setMaxLength(kDigits);
  m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  connect(m_field, &QLineEdit::textChanged, this, &NumberLookup::onTextChanged);
}

void NumberLookup::onTextChanged(const QString& text) {
  // Only digits, at most ten of them, whether typed or pasted.
  const QString digits = digitsOnly(text);
  if (digits != text) {
    m_field->setText(digits);
    return;
  }
  m_outcome.reset();
  if (digits.size() == kDigits && !m_searching) startDetached(lookUp(digits), QStringLiteral("searchUserByPhone"));
  emit changed();
}

QCoro::Task<> NumberLookup::lookUp(QString number) {
  m_searching = true;
  m_outcome.reset();
  emit changed();
  auto self = guarded(this);
  Outcome outcome;
  try {
    outcome.answer = co_await AuthApi::searchUserByPhone(number);
  } catch (...) {
    outcome.unreadable = true;
  }
  if (!self) co_return;
  self->m_searching = false;
  const QString now = self->m_field->text();
  if (now != number) {
    // The answer is about an earlier number: the user it names is not the
    // one whose number is in the field, so it is dropped.
    if (now.size() == kDigits) {
      startDetached(self->lookUp(now), QStringLiteral("searchUserByPhone"));
      co_return;
    }
    emit self->changed();
    co_return;
  }
  if (!outcome.unreadable) {
    try {
      outcome.result = home_rules::lookupFrom(outcome.answer);
    } catch (...) {
      outcome.unreadable = true;
    }
  }
  self->m_outcome = outcome;
  emit self->changed();
}
