/*
 * Builds the registration form, keeps its input state and runs the submission. User actions change
 * members, and refresh() copies them to the widgets, so errors, calling code, password visibility
 * and the busy look follow from the members. applyLayout() separately derives sizes and fonts from
 * the window. A submission validates, posts the request, stores the new user's id with phone and
 * calling code, asks for a one-time code and then replaces this screen. Pickers and submission are
 * coroutines that can outlast the screen, so after a wait they reach it through a guard.
 */
#include "auth/signup_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "auth/auth_card.h"
#include "auth/auth_title.h"
#include "auth/country_code_selector.h"
#include "auth/country_codes.h"
#include "auth/country_picker.h"
#include "auth/signup_field.h"
#include "auth/signup_layout.h"
#include "auth/signup_login_line.h"
#include "auth/signup_privacy_row.h"
#include "auth/signup_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "session/session_preferences.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "widgets/busy_button.h"
#include "widgets/date_picker.h"
#include "widgets/keyboard_focus.h"
#include "widgets/link_button.h"
#include "widgets/plain_label.h"

namespace {

constexpr int kSignupPickerWidth = 250;
constexpr int kAppBarHeight = 56;
constexpr int kPhoneLength = 10;
const QMargins kNoticeMargins{16, 0, 16, 80};

QString failedSignup() { return QStringLiteral("Signup failed"); }

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here. The
// calling-code selector and the eye button must stay declared before the phone and password
// fields, because the makers of those fields use them; otherwise they would read pointers not yet
// set.
SingupScreen::SingupScreen(std::optional<QString> phoneNumber, QWidget* parent)
    : AuthPage(parent),
      phoneNumber(std::move(phoneNumber)),
      m_countryCode(defaultCountryCode()),
      m_back(new QToolButton(this)),
      m_title(new AuthTitle(QStringLiteral("S I G N U P"), QStringLiteral("Create Account"),
                            QStringLiteral("Fill details to get started"))),
      m_card(new AuthCard),
      m_countryCodeSelector(new CountryCodeSelector(CountryCodeSelector::Look::BoldWithDivider)),
      m_eye(new QToolButton),
      m_firstName(inputField(QStringLiteral("First Name"), QStringLiteral("person"))),
      m_lastName(inputField(QStringLiteral("Last Name"), QStringLiteral("person"))),
      m_email(inputField(QStringLiteral("Email"), QStringLiteral("mail_outline"))),
      m_birthDate(makeBirthDateField()),
      m_phone(phoneInputFieldWithCountryCode()),
      m_password(makePasswordField()),
      m_privacy(new SignupPrivacyRow),
      m_signUp(new BusyButton(QStringLiteral("Sign Up"))),
      m_haveAccount(new PlainLabel(QStringLiteral("Already have an account? "))),
      m_login(new LinkButton(QStringLiteral("Login"))) {
  // These must be set before initState(), since refresh() and the phone prefill go through them.
  m_firstNameEdit = m_firstName->edit();
  m_lastNameEdit = m_lastName->edit();
  m_emailEdit = m_email->edit();
  m_birthDateEdit = m_birthDate->edit();
  m_phoneEdit = m_phone->edit();
  m_passwordEdit = m_password->edit();

  setTopInset(kAppBarHeight);
  m_back->setAutoRaise(true);
  focusFromKeyboardOnly(m_back);
  m_back->setCursor(Qt::PointingHandCursor);
  m_back->setToolTip(QStringLiteral("Back"));

  auto* form = new QVBoxLayout(m_card);
  for (QWidget* part :
       std::initializer_list<QWidget*>{m_firstName, m_lastName, m_email, m_birthDate, m_phone, m_password, m_privacy})
    form->addWidget(part);
  form->addWidget(m_signUp);
  m_loginLine = new SignupLoginLine(m_haveAccount, m_login);
  form->addWidget(m_loginLine);
  content()->addWidget(m_title, 0, Qt::AlignHCenter);
  content()->addSpacing(24);
  addCentred(content(), m_card);

  // Birth date and privacy are missing here on purpose: selectDate() and the check box's handler
  // clear those errors themselves.
  clearErrorOnEdit(m_firstName, m_firstNameError);
  clearErrorOnEdit(m_lastName, m_lastNameError);
  clearErrorOnEdit(m_email, m_emailError);
  clearErrorOnEdit(m_phone, m_phoneError);
  clearErrorOnEdit(m_password, m_passwordError);
  connect(m_birthDate, &SignupField::tapped, this,
          [this] { startDetached(selectDate(), QStringLiteral("_selectDate")); });
  connect(m_countryCodeSelector, &CountryCodeSelector::tapped, this,
          [this] { startDetached(showCountryCodePicker(), QStringLiteral("_showCountryCodePicker")); });
  connect(m_eye, &QToolButton::clicked, this, [this] {
    m_obscurePassword = !m_obscurePassword;
    refresh();
  });
  connect(m_privacy->checkBox(), &QCheckBox::toggled, this, [this](bool ticked) {
    m_privacyAccepted = ticked;
    m_privacyError.reset();
    refresh();
  });
  connect(m_privacy->policyLink(), &QPushButton::clicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->pushNamed(QStringLiteral("/privacy-policy"));
  });
  connect(m_signUp, &QPushButton::clicked, this, [this] {
    // Clicks during a running request are dropped, so one form does not start two sign-ups at
    // once.
    if (!m_isLoading) startDetached(handleSignup(), QStringLiteral("_handleSignup"));
  });
  connect(m_login, &QPushButton::clicked, this, &SingupScreen::openLogin);
  connect(m_back, &QToolButton::clicked, this, &SingupScreen::openLogin);

  // Runs last among the set-up steps because it calls refresh(), which writes to almost every part
  // built above.
  initState();
  // Both halves are redone: applyLayout() for sizes and fonts, refresh() for icons, whose colour
  // is fixed when they are drawn.
  AppearanceWatch::attach(this, [this] {
    applyLayout();
    refresh();
  });
}

void SingupScreen::initState() {
  checkTheme();
  if (phoneNumber) m_phoneEdit->setText(*phoneNumber);
}

// Without a preference store or a stored value the screen counts as light. In this class the flag
// only decides the colour of the back arrow.
void SingupScreen::checkTheme() {
  m_isDarkMode = preferences && preferences->getBool(preference_keys::isDarkMode).value_or(false);
  refresh();
}

SignupField* SingupScreen::inputField(const QString& hint, const QString& symbol) {
  return new SignupField(hint, symbol);
}

SignupField* SingupScreen::makeBirthDateField() {
  auto* field = new SignupField(QStringLiteral("Birth Date"), QStringLiteral("date_range"));
  field->setPickedByTap();
  return field;
}

SignupField* SingupScreen::phoneInputFieldWithCountryCode() {
  auto* field = new SignupField(QStringLiteral("Phone Number"), m_countryCodeSelector);
  // The edit cuts longer text to ten characters, whether it is typed or set from code. Fewer
  // characters are still accepted here and caught by validation.
  field->edit()->setMaxLength(kPhoneLength);
  // A phone keyboard where there is one; what is typed is not filtered.
  field->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  return field;
}

SignupField* SingupScreen::makePasswordField() {
  auto* field = new SignupField(QStringLiteral("Password"), QStringLiteral("lock"));
  m_eye->setAutoRaise(true);
  focusFromKeyboardOnly(m_eye);
  m_eye->setAccessibleName(QStringLiteral("Show password"));
  m_eye->setCursor(Qt::PointingHandCursor);
  field->setTrailing(m_eye);
  return field;
}

// The lambda keeps a reference to `error`, so pass only members of this screen. The connection has
// the screen as its context and ends with it, which keeps the reference valid. Text set from code
// also triggers it.
void SingupScreen::clearErrorOnEdit(SignupField* field, std::optional<QString>& error) {
  connect(field->edit(), &QLineEdit::textChanged, this, [this, &error] {
    // Spares a full refresh on each keystroke while no error is showing.
    if (!error) return;
    error.reset();
    refresh();
  });
}

void SingupScreen::openLogin() {
  if (Navigator* shownBy = navigator()) shownBy->replaceAll(QStringLiteral("/login"));
}

// A cancelled picker leaves the text alone. The error goes whenever the field then holds a date,
// even an unchanged one; the next validation sets it again if the rule still fails.
QCoro::Task<> SingupScreen::selectDate() {
  auto self = guarded(this);
  const std::optional<QDate> date =
      co_await DatePicker::choose(navigator(), QDate(2000, 1, 1), QDate(1900, 1, 1), Clock::current().now().date());
  // The screen may have gone while the picker was open, so nothing of it is touched before this
  // test.
  if (!self.shown()) co_return;
  if (date) self->m_birthDateEdit->setText(signup_rules::birthDateText(*date));
  if (!self->m_birthDateEdit->text().isEmpty()) self->m_birthDateError.reset();
  self->refresh();
}

QCoro::Task<> SingupScreen::showCountryCodePicker() {
  auto self = guarded(this);
  const std::optional<QString> code = co_await CountryPicker::choose(navigator(), m_countryCode, kSignupPickerWidth);
  // Cancelling keeps the code chosen before, and there is nothing to redraw.
  if (!self.shown() || !code) co_return;
  self->m_countryCode = *code;
  self->refresh();
}

// Overwrites all seven errors, so a field that passes now loses its old message and the user sees
// the failures together. Texts go in as typed, because the rules trim them.
bool SingupScreen::validateFields() {
  const SignupFormValues values{m_firstNameEdit->text(), m_lastNameEdit->text(), m_emailEdit->text(),
                                m_birthDateEdit->text(), m_phoneEdit->text(),    m_passwordEdit->text(),
                                m_privacyAccepted};
  const SignupFormErrors errors = signup_rules::check(values, Clock::current().now().date());
  m_firstNameError = errors.firstName;
  m_lastNameError = errors.lastName;
  m_emailError = errors.email;
  m_birthDateError = errors.birthDate;
  m_phoneError = errors.phoneNumber;
  m_passwordError = errors.password;
  m_privacyError = errors.privacy;
  refresh();
  return !errors.any();
}

// Leaves at once if a rule fails, with the messages already shown by validateFields(). Otherwise
// the button stays busy until the request has ended. Once the sign-up has succeeded, storing the
// values and asking for the code go on even if the screen has closed; only notices and navigation
// need it.
QCoro::Task<> SingupScreen::handleSignup() {
  if (!validateFields()) co_return;
  // Set before the first wait, so the click handler already sees it when the user clicks again.
  m_isLoading = true;
  refresh();

  // The run goes on with its own copies; the screen is touched only while it lives.
  const QString phone = m_phoneEdit->text().trimmed();
  const QString countryCode = m_countryCode;
  auto self = guarded(this);
  try {
    const QString birthDate = m_birthDateEdit->text();
    if (!birthDate.isEmpty())
      m_birthDateForRequest = signup_rules::parseBirthDate(birthDate).toString(QStringLiteral("yyyy-MM-dd"));
    // Reads the edits completely before the first wait, so later typing cannot alter what is sent.
    const SignupRequest request{
        .firstName = m_firstNameEdit->text().trimmed(),
        .lastName = m_lastNameEdit->text().trimmed(),
        .birthDate = m_birthDateForRequest.isEmpty() ? std::nullopt : std::optional<QString>(m_birthDateForRequest),
        .email = m_emailEdit->text().trimmed(),
        .mobileNo = phone,
        .countryCode = countryCode,
        .password = m_passwordEdit->text().trimmed(),
    };
    const QJsonValue answer = co_await AuthApi::signup(request.toJson());
    // Three outcomes: an answer that is no object gets the fixed text, a refusal gets the
    // service's message or else that text, and a success goes on.
    if (!answer.isObject()) {
      if (self) self->showError(failedSignup());
    } else if (!answer_reading::succeeded(answer)) {
      if (self) self->showError(answer_reading::messageOr(answer, failedSignup()));
    } else {
      const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
      // toString() would turn a number or a missing value into an empty text, so the type is
      // checked before anything is stored.
      if (!data.isString()) throw JsonTypeError(QStringLiteral("the new user's id under \"data\" is not a text"));
      const QString userId = data.toString();
      // Stored before the code is requested and without asking whether the screen lives: the
      // sign-up has succeeded, so these values are kept even if the next call throws.
      session_preferences::writeText(preference_keys::userId, userId);
      session_preferences::writeText(preference_keys::phoneNumber, phone);
      session_preferences::writeText(preference_keys::countryCode, countryCode);
      // Awaited, not examined: the code screen offers a new code when none arrives.
      const GenerateOtpRequest codeRequest{.userId = userId, .otpType = QStringLiteral("ALL")};
      co_await AuthApi::generateOtp(codeRequest.toJson());
      if (self)
        self->replaceWith(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), phone},
                                                   {QStringLiteral("userId"), userId},
                                                   {QStringLiteral("isFromLogin"), false},
                                                   {QStringLiteral("deviceInfo"), QVariantMap()}});
    }
  } catch (const std::exception&) {
    // Also covers an exception from the code request, when the id has already been stored.
    if (self) self->showError(QStringLiteral("Something went wrong. Please try again."));
  }
  // Success and failure both pass here, so a screen that is still shown always gets its button
  // back.
  if (!self.shown()) co_return;
  self->m_isLoading = false;
  self->refresh();
}

void SingupScreen::showError(const QString& text) { showRedNotice(text, kNoticeMargins); }

// Call this after changing a member that it reads. It sets everything anew from the members, so
// repeated calls do no harm.
void SingupScreen::refresh() {
  m_firstName->setError(m_firstNameError);
  m_lastName->setError(m_lastNameError);
  m_email->setError(m_emailError);
  m_birthDate->setError(m_birthDateError);
  m_phone->setError(m_phoneError);
  m_password->setError(m_passwordError);
  m_privacy->setError(m_privacyError);
  m_countryCodeSelector->setCode(m_countryCode);
  m_passwordEdit->setEchoMode(m_obscurePassword ? QLineEdit::Password : QLineEdit::Normal);
  const QColor iconColour = AppTheme::current().primary;
  // The symbol tells what a click will do: the open eye while the password is hidden, the crossed
  // one while it shows.
  m_eye->setIcon(AppIcon::icon(m_obscurePassword ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                               AppTheme::getTextColor(false), 22));
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), m_isDarkMode ? QColor(Qt::white) : iconColour, 24));
  m_back->setIconSize(QSize(24, 24));
  m_eye->setIconSize(QSize(22, 22));
  m_signUp->setBusy(m_isLoading);
}

// Follows the window's size, not this widget's. A window of 1000 × 1024 is medium with scale 1000
// / 768 = 1.30: card 600 wide, padding 26, spacing 14, field text about 16.9.
void SingupScreen::applyLayout() {
  const SignupLayout layout = SignupLayout::forSize(window()->size());
  m_title->showWide(layout.showsCreateAccount(), 0);
  m_card->setLook(true, layout.scale);
  // The widget's width includes the shadow on both sides, so it is added to the visible card's
  // width.
  m_card->setFixedWidth(qRound(layout.cardWidth) + 2 * m_card->shadowMargin());
  const int padding = qRound(20 * layout.scale);
  // The cast holds because the constructor gives the card a QVBoxLayout; change both together.
  auto* form = static_cast<QVBoxLayout*>(m_card->layout());
  form->setContentsMargins(padding, padding, padding, padding);
  form->setSpacing(qRound(14 * layout.heightScale));
  for (SignupField* field : {m_firstName, m_lastName, m_email, m_birthDate, m_phone, m_password})
    field->setTextSize(layout.fieldTextSize());
  m_countryCodeSelector->setTextFont(AppTextStyles::text(layout.fieldTextSize()).font);
  m_privacy->setTextSize(layout.fieldTextSize());
  m_signUp->setFont(AppTextStyles::boxText(this).font);
  TextStyle haveAccount = AppTextStyles::bodyText(this);
  haveAccount.color = AppTheme::withOpacity(haveAccount.color, 0.7);
  AppTextStyles::apply(m_haveAccount, haveAccount);
  m_login->setTextFont(AppTextStyles::linkText(this).font);
  // Must follow the font changes above: they alter the room the line needs, but need not change
  // its width, so no resize event would trigger this.
  m_loginLine->arrange();
}

void SingupScreen::resizeEvent(QResizeEvent* event) {
  AuthPage::resizeEvent(event);
  // The button is in no layout, so it is placed by hand: 4 from the edges leaves a square of 48 in
  // the bar of 56. Raising it keeps the page's content from covering it.
  m_back->setGeometry(4, 4, kAppBarHeight - 8, kAppBarHeight - 8);
  m_back->raise();
}
