/*
 * Stacks the input box and its error line in one column and keeps both at the same width. The
 * owner reads and watches the number through edit(), reports the outcome of its check through
 * setError() and passes new sizes to applyLayout(). No validation happens here.
 */
#include "auth/login_phone_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "auth/country_code_selector.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/input_box.h"
#include "widgets/plain_label.h"
#include "widgets/wrapping_hint.h"

namespace {
constexpr int kMaximumLength = 10;
}

// Members are initialised in the order of their declaration, so m_selector must stay declared
// before m_box, which takes it as its leading part.
LoginPhoneField::LoginPhoneField(QWidget* parent)
    : QWidget(parent),
      m_selector(new CountryCodeSelector(CountryCodeSelector::Look::Plain)),
      m_box(new InputBox(m_selector)),
      m_error(new PlainLabel) {
  QLineEdit* phone = m_box->edit();
  new WrappingHint(phone, QStringLiteral("Enter Phone Number"));
  // The limit also cuts pasted text: a number pasted with its calling code loses its last digits.
  phone->setMaxLength(kMaximumLength);
  // A phone keyboard where there is one; what is typed is not filtered.
  phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  m_box->setTrailing(new AppIcon(QStringLiteral("phone"), AppTheme::blue()));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(m_box, 0, Qt::AlignHCenter);
  column->addWidget(m_error, 0, Qt::AlignHCenter);
  m_error->setWordWrap(true);
  m_error->hide();
  AppTextStyles::follow(m_error, AppTextStyles::redText);
}

QLineEdit* LoginPhoneField::edit() const { return m_box->edit(); }

void LoginPhoneField::setError(const std::optional<QString>& error) {
  // Without an error the old text is cleared as well as hidden, so errorLabel() does not return a
  // stale message.
  m_error->setText(error.value_or(QString()));
  m_error->setVisible(error.has_value());
}

void LoginPhoneField::applyLayout(int boxWidth, double textSize) {
  m_box->setFixedWidth(boxWidth);
  // The label wraps, so a long message grows downwards instead of beyond the box.
  m_error->setFixedWidth(boxWidth);
  const QFont font = AppTextStyles::text(textSize).font;
  m_box->setTextFont(font);
  m_selector->setTextFont(font);
}
