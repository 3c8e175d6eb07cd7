/*
 * Collects the details of a new account, checks them and leads on to the code screen. The sign-up
 * button runs _handleSignup(), which posts the form only when _validateFields() finds no error;
 * success stores the user's id, phone number and country code, requests a code and opens "/otp".
 * Error texts, the busy flag, the country code and the password's visibility are kept in members,
 * and a handler changes a member and then calls refresh() to bring the widgets in line. The
 * pickers and the request are coroutines that check the page through a QPointer before using it
 * after a wait.
 */
#include "screen/auth/signup_screen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "constant/app_text_styles.h"
#include "constant/app_theme.h"
#include "constant/preferences.h"
#include "navigation/navigator.h"
#include "screen/auth/auth_answer.h"
#include "screen/auth/auth_busy_button.h"
#include "screen/auth/auth_card.h"
#include "screen/auth/auth_link_button.h"
#include "screen/auth/auth_preference_write.h"
#include "screen/auth/country_code_selector.h"
#include "screen/auth/country_codes.h"
#include "screen/auth/country_picker.h"
#include "screen/auth/auth_title.h"
#include "screen/auth/signup_date_picker.h"
#include "screen/auth/signup_field.h"
#include "screen/auth/signup_layout.h"
#include "screen/auth/signup_privacy_row.h"
#include "screen/auth/signup_rules.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "widgets/app_icon.h"
#include "widgets/appearance_watch.h"

namespace {

constexpr int kPickerWidth = 250;
constexpr int kAppBarHeight = 56;
constexpr int kPhoneLength = 10;
const QMargins kNoticeMargins{16, 0, 16, 80};

QString failedSignup() { return QStringLiteral("Signup failed"); }

}  // namespace

// _phoneInputFieldWithCountryCode() uses m_countryCode and _passwordField() uses m_eye, so the
// class must declare those two ahead of m_phone and m_password. C++ initialises members in the
// order of their declaration, whatever the order of this list.
SingupScreen::SingupScreen(std::optional<QString> phoneNumber, QWidget* parent)
    : AuthPage(parent), phoneNumber(std::move(phoneNumber)), _countryCode(defaultCountryCode()),
      m_back(new QToolButton(this)),
      m_title(new AuthTitle(QStringLiteral("S I G N U P"), QStringLiteral("Create Account"),
                            QStringLiteral("Fill details to get started"))),
      m_card(new AuthCard),
      m_countryCode(new CountryCodeSelector(CountryCodeSelector::Look::BoldWithDivider)),
      m_eye(new QToolButton),
      m_firstName(_inputField(QStringLiteral("First Name"), QStringLiteral("person"))),
      m_lastName(_inputField(QStringLiteral("Last Name"), QStringLiteral("person"))),
      m_email(_inputField(QStringLiteral("Email"), QStringLiteral("mail_outline"))),
      m_birthDate(_birthDateField()),
      m_phone(_phoneInputFieldWithCountryCode()),
      m_password(_passwordField()),
      m_privacy(new SignupPrivacyRow),
      m_signUp(new BusyButton(QStringLiteral("Sign Up"))),
      m_haveAccount(new QLabel(QStringLiteral("Already have an account? "))),
      m_login(new LinkButton(QStringLiteral("Login"))) {
  // Shortcuts to the line edits inside the fields. They have to be set before initState(), which
  // writes to _phoneController and, through refresh(), to _passwordController.
  _firstNameController = m_firstName->edit();
  _lastNameController = m_lastName->edit();
  _emailController = m_email->edit();
  _birthDateController = m_birthDate->edit();
  _phoneController = m_phone->edit();
  _passwordController = m_password->edit();

  setTopInset(kAppBarHeight);
  m_back->setAutoRaise(true);
  m_back->setFocusPolicy(Qt::NoFocus);
  m_back->setCursor(Qt::PointingHandCursor);
  m_back->setToolTip(QStringLiteral("Back"));

  auto* form = new QVBoxLayout(m_card);
  // The list names its type because the parts are of different classes and no common type could be
  // deduced. Its order is the order on the card from top to bottom.
  for (QWidget* part : std::initializer_list<QWidget*>{m_firstName, m_lastName, m_email, m_birthDate, m_phone,
                                                       m_password, m_privacy})
    form->addWidget(part);
  form->addWidget(m_signUp);
  auto* loginLine = new QHBoxLayout;
  loginLine->setSpacing(0);
  loginLine->addStretch(1);
  loginLine->addWidget(m_haveAccount);
  loginLine->addWidget(m_login);
  loginLine->addStretch(1);
  form->addLayout(loginLine);
  content()->addWidget(m_title, 0, Qt::AlignHCenter);
  content()->addSpacing(24);
  content()->addWidget(m_card, 0, Qt::AlignHCenter);

  // The birth date is left out here because it is filled from the picker, so _selectDate() clears
  // its error itself.
  clearErrorOnEdit(m_firstName, _firstNameError);
  clearErrorOnEdit(m_lastName, _lastNameError);
  clearErrorOnEdit(m_email, _emailError);
  clearErrorOnEdit(m_phone, _phoneError);
  clearErrorOnEdit(m_password, _passwordError);
  connect(m_birthDate, &SignupField::tapped, this, [this] { startDetached(_selectDate(), QStringLiteral("_selectDate")); });
  connect(m_countryCode, &CountryCodeSelector::tapped, this,
          [this] { startDetached(_showCountryCodePicker(), QStringLiteral("_showCountryCodePicker")); });
  connect(m_eye, &QToolButton::clicked, this, [this] {
    _obscurePassword = !_obscurePassword;
    refresh();
  });
  // Any toggle drops the privacy error, unticking included. The next sign-up attempt decides
  // afresh whether the box is needed.
  connect(m_privacy->checkBox(), &QCheckBox::toggled, this, [this](bool ticked) {
    _privacyAccepted = ticked;
    _privacyError.reset();
    refresh();
  });
  connect(m_privacy->policyLink(), &QPushButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->pushNamed(QStringLiteral("/privacy-policy"));
  });
  connect(m_signUp, &QPushButton::clicked, this, [this] {
    // The flag stays set while a request is under way, so repeated clicks cannot create the
    // account twice.
    if (!_isLoading) startDetached(_handleSignup(), QStringLiteral("_handleSignup"));
  });
  connect(m_login, &QPushButton::clicked, this, &SingupScreen::openLogin);
  connect(m_back, &QToolButton::clicked, this, &SingupScreen::openLogin);

  // This comes after the wiring and the controllers, since it fills in the phone number and runs
  // the first refresh(), which touches nearly every widget built above.
  initState();
  AppearanceWatch::attach(this, [this] {
    applyLayout();
    refresh();
  });
}

void SingupScreen::initState() {
  _checkTheme();
  if (phoneNumber) _phoneController->setText(*phoneNumber);
}

void SingupScreen::_checkTheme() {
  // A store that is not open, or that has no such value, counts as light mode. In this file the
  // flag affects only the colour of the back arrow.
  _isDarkMode = preferences && preferences->getBool(QStringLiteral("isDarkMode")).value_or(false);
  refresh();
}

SignupField* SingupScreen::_inputField(const QString& hint, const QString& symbol) {
  return new SignupField(hint, symbol);
}

SignupField* SingupScreen::_birthDateField() {
  auto* field = new SignupField(QStringLiteral("Birth Date"), QStringLiteral("date_range"));
  field->setPickedByTap();
  return field;
}

SignupField* SingupScreen::_phoneInputFieldWithCountryCode() {
  auto* field = new SignupField(QStringLiteral("Phone Number"), m_countryCode);
  // The limit also applies to text set from code, so a number handed to the constructor is cut to
  // its first ten characters as well.
  field->edit()->setMaxLength(kPhoneLength);
  // A phone keyboard where there is one; what is typed is not filtered.
  field->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  return field;
}

SignupField* SingupScreen::_passwordField() {
  auto* field = new SignupField(QStringLiteral("Password"), QStringLiteral("lock"));
  m_eye->setAutoRaise(true);
  // Without focus of its own, the eye button leaves the caret in the password field when it is
  // clicked.
  m_eye->setFocusPolicy(Qt::NoFocus);
  m_eye->setCursor(Qt::PointingHandCursor);
  field->setTrailing(m_eye);
  return field;
}

// The lambda keeps a reference to the caller's optional, so the argument must be a member of this
// page and never a local variable. With this as context, the connection ends together with the
// page.
void SingupScreen::clearErrorOnEdit(SignupField* field, std::optional<QString>& error) {
  connect(field->edit(), &QLineEdit::textChanged, this, [this, &error] {
    // Most keystrokes find no error to clear and leave here, which spares a full refresh() for
    // each character.
    if (!error) return;
    error.reset();
    refresh();
  });
}

void SingupScreen::openLogin() {
  // The whole stack is replaced, so going back from "/login" does not return to a half-filled
  // form.
  if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/login"));
}

QCoro::Task<> SingupScreen::_selectDate() {
  QPointer<SingupScreen> self(this);
  const std::optional<QDate> date =
      co_await SignupDatePicker::choose(navigator(), QDate(2000, 1, 1), QDate(1900, 1, 1), Clock::current().now().date());
  if (!self || !self->isStillShown()) co_return;
  // A picker closed without a choice leaves the earlier text alone. The error then goes only if
  // the field holds a date, so cancelling on an empty field keeps the message.
  if (date) _birthDateController->setText(signup_rules::birthDateText(*date));
  if (!_birthDateController->text().isEmpty()) _birthDateError.reset();
  refresh();
}

QCoro::Task<> SingupScreen::_showCountryCodePicker() {
  QPointer<SingupScreen> self(this);
  const std::optional<QString> code = co_await CountryPicker::choose(navigator(), _countryCode, kPickerWidth);
  // Cancelling yields no code and the present one stays. The new code is shown by refresh() and
  // read again when the form is sent.
  if (!self || !self->isStillShown() || !code) co_return;
  _countryCode = *code;
  refresh();
}

bool SingupScreen::_validateFields() {
  const SignupFormValues values{_firstNameController->text(), _lastNameController->text(),
                                _emailController->text(),     _birthDateController->text(),
                                _phoneController->text(),     _passwordController->text(),
                                _privacyAccepted};
  const SignupFormErrors errors = signup_rules::check(values, Clock::current().now().date());
  // Every error is overwritten, also with nothing, so messages from an earlier attempt vanish once
  // their field is right. All faulty fields are marked in one pass rather than one per attempt.
  _firstNameError = errors.firstName;
  _lastNameError = errors.lastName;
  _emailError = errors.email;
  _birthDateError = errors.birthDate;
  _phoneError = errors.phoneNumber;
  _passwordError = errors.password;
  _privacyError = errors.privacy;
  refresh();
  return !errors.any();
}

QCoro::Task<> SingupScreen::_handleSignup() {
  // Nothing has changed but the error texts at this point, so a refused form returns without
  // entering the busy state.
  if (!_validateFields()) co_return;
  _isLoading = true;
  refresh();

  // The run goes on with its own copies; the screen is touched only while it lives.
  const QString phone = _phoneController->text().trimmed();
  const QString countryCode = _countryCode;
  QPointer<SingupScreen> self(this);
  try {
    const QString birthDate = _birthDateController->text();
    // The displayed date is parsed back and rewritten for the request, so 5 March 1998 is sent as
    // "1998-03-05".
    if (!birthDate.isEmpty())
      _birthDateForRequest = signup_rules::parseBirthDate(birthDate).toString(QStringLiteral("yyyy-MM-dd"));
    // The whole body is put together before the first wait, while the page is certain to exist.
    // Phone and country code come from the local copies because they are needed again after the
    // answer.
    const OrderedJson body =
        OrderedJson::object()
            .add(QStringLiteral("FirstName"), _firstNameController->text().trimmed())
            .add(QStringLiteral("LastName"), _lastNameController->text().trimmed())
            .add(QStringLiteral("BirthDate"), _birthDateForRequest.isEmpty() ? OrderedJson() : _birthDateForRequest)
            .add(QStringLiteral("Email"), _emailController->text().trimmed())
            .add(QStringLiteral("MobileNo"), phone)
            .add(QStringLiteral("CountryCode"), countryCode)
            .add(QStringLiteral("Password"), _passwordController->text().trimmed());
    const QJsonValue answer = co_await AuthApi::signup(body);
    // There are three outcomes: an answer that is no object gets the fixed text, a refusal shows
    // the server's message or else that text, and a success goes on to the code step. The notices
    // need a living page, but the success branch carries on without one.
    if (!answer.isObject()) {
      if (self) self->_showError(failedSignup());
    } else if (!auth_answer::succeeded(answer)) {
      if (self) self->_showError(auth_answer::messageOr(answer, failedSignup()));
    } else {
      const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
      // The id has to be a JSON text; a number such as 42 is refused, not converted. Throwing
      // before the first write keeps the three preferences untouched.
      if (!data.isString()) throw JsonTypeError(QStringLiteral("the new user's id under \"data\" is not a text"));
      const QString userId = data.toString();
      // These are stored before the code is requested and even if the page has closed meanwhile.
      // The first write that fails throws, which skips the remaining ones and the code request,
      // while those already made stay.
      auth_preferences::writeText(QStringLiteral("userId"), userId);
      auth_preferences::writeText(QStringLiteral("phoneNumber"), phone);
      auth_preferences::writeText(QStringLiteral("countryCode"), countryCode);
      // Awaited, not examined: the code screen offers a new code when none arrives.
      co_await AuthApi::generateOtp(
          OrderedJson::object().add(QStringLiteral("userId"), userId).add(QStringLiteral("otpType"), "ALL"));
      // Reached only after the code request has returned, since an exception from it goes to the
      // handler below. The empty deviceInfo makes the code login use the stored or generated
      // device id.
      if (self)
        self->replaceWith(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), phone},
                                                   {QStringLiteral("userId"), userId},
                                                   {QStringLiteral("isFromLogin"), false},
                                                   {QStringLiteral("deviceInfo"), QVariantMap()}});
    }
  } catch (const std::exception&) {
    if (self) self->_showError(QStringLiteral("Something went wrong. Please try again."));
  }
  // After a move to "/otp" this page is no longer shown and is left as it is. After a failure it
  // still is, and the button has to become usable again.
  if (!self || !self->isStillShown()) co_return;
  self->_isLoading = false;
  self->refresh();
}

void SingupScreen::_showError(const QString& text) { showRedNotice(text, kNoticeMargins); }

// Pushes the complete state to the widgets each time, so it can be called after any change and
// repeated freely. It does not read the widgets back; the typed texts stay in the line edits.
void SingupScreen::refresh() {
  m_firstName->setError(_firstNameError);
  m_lastName->setError(_lastNameError);
  m_email->setError(_emailError);
  m_birthDate->setError(_birthDateError);
  m_phone->setError(_phoneError);
  m_password->setError(_passwordError);
  m_privacy->setError(_privacyError);
  m_countryCode->setCode(_countryCode);
  _passwordController->setEchoMode(_obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  const QColor iconColour = AppTheme::current().primary;
  // The icon stands for what a click will do: the open eye while the password is hidden, the
  // crossed one while it is readable.
  m_eye->setIcon(AppIcon::icon(_obscurePassword ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                               AppTheme::getTextColor(false), 22));
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), _isDarkMode ? QColor(Qt::white) : iconColour, 24));
  m_back->setIconSize(QSize(24, 24));
  m_eye->setIconSize(QSize(22, 22));
  m_signUp->setBusy(_isLoading);
}

void SingupScreen::applyLayout() {
  // Scales come from the window, not from this page, so the card follows the size of the whole
  // window.
  const SignupLayout layout = SignupLayout::forSize(window()->size());
  m_title->showWide(layout.showsCreateAccount(), 0);
  m_card->setLook(true, layout.scale);
  // The card's widget includes room for its shadow on both sides, so the margin counts twice: a
  // card of 400 with a margin of 12 needs 424.
  m_card->setFixedWidth(qRound(layout.cardWidth) + 2 * m_card->shadowMargin());
  const int padding = qRound(20 * layout.scale);
  // The cast relies on the constructor having given the card a QVBoxLayout; another layout type
  // there would make it invalid. A scale of 0.9 turns the padding of 20 into 18.
  auto* form = static_cast<QVBoxLayout*>(m_card->layout());
  form->setContentsMargins(padding, padding, padding, padding);
  form->setSpacing(qRound(14 * layout.heightScale));
  for (SignupField* field : {m_firstName, m_lastName, m_email, m_birthDate, m_phone, m_password})
    field->setTextSize(layout.fieldTextSize());
  m_countryCode->setTextFont(AppTextStyles::text(layout.fieldTextSize()).font);
  m_privacy->setTextSize(layout.fieldTextSize());
  m_signUp->setFont(AppTextStyles::boxText(this).font);
  TextStyle haveAccount = AppTextStyles::bodyText(this);
  haveAccount.color = AppTheme::withOpacity(haveAccount.color, 0.7);
  AppTextStyles::apply(m_haveAccount, haveAccount);
  m_login->setTextFont(AppTextStyles::linkText(this).font);
}

void SingupScreen::resizeEvent(QResizeEvent* event) {
  AuthPage::resizeEvent(event);
  // The back button is in no layout and is placed by hand: 56 - 8 leaves a 48-pixel square with 4
  // pixels around it in the bar. Raising it keeps the page's content from covering it.
  m_back->setGeometry(4, 4, kAppBarHeight - 8, kAppBarHeight - 8);
  m_back->raise();
}
