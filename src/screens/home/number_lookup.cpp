#include "home/number_lookup.h"

#include <QLineEdit>
#include <QValidator>

#include "api/auth_api.h"
#include "support/async.h"

namespace {

QString digitsIn(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits;
}

// Keeps the digits of whatever is typed, pasted or dropped, then at most ten
// of them: "(987) 654-3226" pasted gives all ten digits, where a length limit
// on the field would have cut the text before its signs were dropped. A digit
// typed into a full number is refused rather than pushing the last one out.
class PhoneDigitsValidator : public QValidator {
 public:
  PhoneDigitsValidator(QLineEdit* field, const QString* accepted) : QValidator(field), m_accepted(accepted) {}

  State validate(QString& input, int& position) const override {
    const QString digits = digitsIn(input);
    if (digits.size() > NumberLookup::kDigits && m_accepted->size() >= NumberLookup::kDigits) return Invalid;
    position = int(digitsIn(input.left(position)).size());
    input = digits.left(NumberLookup::kDigits);
    position = std::min(position, int(input.size()));
    return Acceptable;
  }

 private:
  const QString* m_accepted;  // the number in the field before this edit
};

}  // namespace

NumberLookup::NumberLookup(QLineEdit* field) : QObject(field), m_field(field) {
  m_field->setValidator(new PhoneDigitsValidator(m_field, &m_accepted));
  m_field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  connect(m_field, &QLineEdit::textChanged, this, &NumberLookup::onTextChanged);
}

void NumberLookup::onTextChanged(const QString& text) {
  // The validator keeps edits to digits; a text set from outside is held to them here.
  const QString digits = digitsIn(text).left(kDigits);
  if (digits != text) {
    m_field->setText(digits);
    return;
  }
  m_accepted = digits;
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
