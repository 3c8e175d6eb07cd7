/*
 * Runs the first sign-in step: check the number, ask the server whether it is registered, then go
 * to sign-up or request a one-time code and go to the code screen. Three fields hold the state
 * (busy flag, error text, calling code); handlers change them and call refresh(), which copies
 * them into the widgets. Sizes and fonts take a separate path through applyLayout(). The two
 * coroutines can outlive the screen, so after a wait they reach it through a guard.
 */
#include "auth/login_screen.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "api/failure_words.h"
#include "auth/auth_card.h"
#include "auth/auth_title.h"
#include "auth/country_code_selector.h"
#include "auth/country_codes.h"
#include "auth/country_picker.h"
#include "auth/login_layout.h"
#include "auth/login_phone_field.h"
#include "auth/phone_rule.h"
#include "look/app_text_styles.h"
#include "look/appearance_watch.h"
#include "platform/preference_keys.h"
#include "records/json_fields.h"
#include "session/session_preferences.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/busy_button.h"
#include "widgets/link_button.h"
#include "widgets/plain_label.h"

namespace {

constexpr int kLoginPickerWidth = 300;

// Which words of a failure decide the message shown; the first match wins.
constexpr failure_words::Row kFailureMessages[] = {
    {FailureWord::Status401, "Session expired. Please login again."},
    {FailureWord::Status500, "Server error. Please try again later."},
    {FailureWord::HandshakeException, failure_words::kSecureConnectionFailed},
    {FailureWord::SocketException, "No internet connection"},
};

// Falls back to a general sentence when none of the rows matches, so the user gets some message
// for every failure.
QString messageForFailure(const FailureReport& failure) {
  return failure_words::firstMatch(failure, kFailureMessages)
      .value_or(QStringLiteral("Something went wrong. Please try again."));
}

// The text form of a member of the registration answer's "data", "" when absent.
QString dataText(const QJsonObject& data, const char* key) {
  return json_fields::ObjectReader(data).textForm(key).value_or(QString());
}

// The identity of the user and of this computer, stored before the code screen opens.
void storeIdentity(const QString& userId, const QString& number, const QString& countryCode, const QJsonObject& data,
                   const DeviceDescriptor& device) {
  using namespace session_preferences;
  writeText(preference_keys::userId, userId);
  writeText(preference_keys::phoneNumber, number);
  writeText(preference_keys::countryCode, countryCode);
  writeBool(preference_keys::isRegistered, true);
  const QString first = dataText(data, "firstName");
  const QString last = dataText(data, "lastName");
  // The trim removes the joining blank when a name is missing: "" and "Rao" give "Rao", and two
  // missing names give "". In that last case the three stored names are left untouched.
  const QString full = (first + QLatin1Char(' ') + last).trimmed();
  if (!full.isEmpty()) {
    writeText(preference_keys::userFullName, full);
    writeText(preference_keys::firstName, first);
    writeText(preference_keys::lastName, last);
  }
  // An empty thumbnail is still a thumbnail: only an absent one falls back to the full picture.
  const QString image =
      json_fields::ObjectReader(data).textForm("profileThumbnail").value_or(dataText(data, "profileImage"));
  // With a thumbnail of "" nothing is written, even if a full picture exists, and a picture stored
  // earlier stays.
  if (!image.isEmpty()) writeText(preference_keys::profileImage, image);
  writeText(preference_keys::deviceId, device.deviceId);
  writeText(preference_keys::deviceName, device.deviceName);
  writeText(preference_keys::deviceModel, device.deviceModel);
  writeText(preference_keys::ipAddress, device.ipAddress);
  // Local time with milliseconds but no zone offset, so readers have to take the text as local
  // time.
  writeText(preference_keys::lastLogin,
            Clock::current().now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
}

}  // namespace

LoginScreen::LoginScreen(QWidget* parent)
    : AuthPage(parent),
      m_selectedCountryCode(defaultCountryCode()),
      m_title(new AuthTitle(QStringLiteral("L O G I N"), QStringLiteral("Welcome Back"),
                            QStringLiteral("Login to your account"))),
      m_card(new AuthCard),
      m_phoneField(new LoginPhoneField),
      m_generate(new BusyButton(QStringLiteral("Generate OTP"))),
      m_noAccount(new PlainLabel(QStringLiteral("Don't have an account? "))),
      m_signUp(new LinkButton(QStringLiteral("Sign Up"))) {
  // A shortcut to the edit inside m_phoneField, which must therefore be created first; the screen
  // does not own it separately.
  m_phoneEdit = m_phoneField->edit();

  auto* column = new QVBoxLayout(m_card);
  column->setSpacing(0);
  column->addWidget(m_title, 0, Qt::AlignHCenter);
  column->addSpacing(40);
  column->addWidget(m_phoneField, 0, Qt::AlignHCenter);
  column->addSpacing(30);
  column->addWidget(m_generate, 0, Qt::AlignHCenter);
  column->addSpacing(20);
  auto* signUpLine = new QHBoxLayout;
  signUpLine->setSpacing(0);
  signUpLine->addStretch(1);
  signUpLine->addWidget(m_noAccount);
  signUpLine->addWidget(m_signUp);
  signUpLine->addStretch(1);
  column->addLayout(signUpLine);
  content()->addWidget(m_card, 0, Qt::AlignHCenter);

  connect(m_phoneEdit, &QLineEdit::textChanged, this, [this] {
    // Typing removes a shown error; without one there is nothing to redraw, so ordinary key
    // presses skip refresh().
    if (!m_errorText) return;
    m_errorText.reset();
    refresh();
  });
  connect(m_phoneField->selector(), &CountryCodeSelector::tapped, this,
          [this] { startDetached(showCountryCodePicker(), QStringLiteral("_showCountryCodePicker")); });
  connect(m_generate, &QPushButton::clicked, this, [this] {
    // Ignores a click, or Enter through the same button, while a request is under way, so two runs
    // cannot overlap.
    if (!m_isLoading) startDetached(handleGenerateOTP(), QStringLiteral("_handleGenerateOTP"));
  });
  connect(m_signUp, &QPushButton::clicked, this, &LoginScreen::openSignUp);
  // The form's one action: Enter in the number asks for the code as "Generate OTP" does.
  connect(m_phoneEdit, &QLineEdit::returnPressed, m_generate, &QPushButton::click);

  // Puts the default calling code into the selector and hides the error before first use.
  refresh();
  AppearanceWatch::attach(this, [this] { applyLayout(); });
}

void LoginScreen::openSignUp() {
  // Hands over what has been typed so far, unchecked, so the user need not enter it again.
  replaceWith(QStringLiteral("/signup"), {{QStringLiteral("phoneNumber"), m_phoneEdit->text().trimmed()}});
}

// The route depends on the answer: a refusal shows its message and stays here, an accepted answer
// without userId leads to sign-up, and one with userId leads to the code screen. Exceptions from
// the device query, both requests or the storing meet in one handler.
QCoro::Task<> LoginScreen::handleGenerateOTP() {
  const QString number = m_phoneEdit->text().trimmed();
  // The empty case is tested separately only to choose the clearer message; either way no request
  // is sent and the busy flag stays off.
  if (number.isEmpty() || !isValidPhone(number)) {
    m_errorText = number.isEmpty() ? QStringLiteral("Phone number is required")
                                   : QStringLiteral("Enter valid 10-digit phone number");
    refresh();
    co_return;
  }
  // Set before the first co_await, because control returns to the event loop there and another
  // click could arrive.
  m_isLoading = true;
  m_errorText.reset();
  refresh();

  // The run goes on with its own copies; the screen is touched only while it lives.
  const QString countryCode = m_selectedCountryCode;
  auto self = guarded(this);
  try {
    // Read inside the try block, so that a failure here is reported like a network failure and the
    // button is freed again.
    const DeviceDescriptor device = co_await getDeviceData();
    const QJsonValue answer = co_await AuthApi::checkRegisterMobile(number);
    if (!answer_reading::succeeded(answer)) {
      if (self) self->showError(answer_reading::messageOr(answer, QStringLiteral("Something went wrong")));
    } else {
      // toObject() gives an empty object for a missing or differently typed value, so a malformed
      // "data" ends up in the branch without a userId.
      const QJsonObject data = answer.toObject().value(QStringLiteral("data")).toObject();
      const std::optional<QJsonValue> userId = json_fields::ObjectReader(data).present("userId");
      if (!userId) {
        // No userId means there is no account to send a code for, so sign-up opens with the number
        // filled in.
        if (self) self->replaceWith(QStringLiteral("/signup"), {{QStringLiteral("phoneNumber"), number}});
      } else {
        // Only a thrown failure stops the run: the answer itself is not examined.
        const GenerateOtpRequest request{
            .userId = OrderedJson::fromJsonValue(*userId), .otpType = QStringLiteral("ALL"), .device = device.toJson()};
        // The code is requested before anything is stored: if this throws, storeIdentity() is
        // skipped and the stored identity stays as it was.
        co_await AuthApi::generateOtp(request.toJson());
        const QString userIdText = json_fields::textFormOf(*userId);
        // Runs even when the screen has gone, since it needs just the local copies; only the
        // navigation below requires the screen.
        storeIdentity(userIdText, number, countryCode, data, device);
        if (self)
          self->replaceWith(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), number},
                                                     {QStringLiteral("userId"), userIdText},
                                                     {QStringLiteral("isFromLogin"), true},
                                                     {QStringLiteral("deviceInfo"), device.toVariantMap()}});
      }
    }
  } catch (const std::exception& failure) {
    logLine(QStringLiteral("Error in _handleGenerateOTP: ") + failureText(failure));
    if (self) self->handleApiError(failure);
  }
  // Reached after success, refusal and failure alike. A screen still shown gets its button back;
  // otherwise its state is left alone.
  if (!self.shown()) co_return;
  self->m_isLoading = false;
  self->refresh();
}

QCoro::Task<DeviceDescriptor> LoginScreen::getDeviceData() { co_return co_await DeviceDescriptor::read(); }

bool LoginScreen::isValidPhone(const QString& number) { return isValidPhoneNumber(number); }

// Works on a guard because the screen may disappear while the picker is open.
QCoro::Task<> LoginScreen::showCountryCodePicker() {
  auto self = guarded(this);
  const std::optional<QString> code =
      co_await CountryPicker::choose(navigator(), m_selectedCountryCode, kLoginPickerWidth);
  // Closing the picker without a choice keeps the previous calling code.
  if (!self.shown() || !code) co_return;
  self->m_selectedCountryCode = *code;
  self->refresh();
}

// One report feeds both outputs: the user sees a plain sentence chosen from it, while the log
// keeps the full text.
void LoginScreen::handleApiError(const std::exception& failure) {
  const FailureReport report = failureReport(failure);
  showError(messageForFailure(report));
  logLine(QStringLiteral("API Error: ") + report.text);
}

void LoginScreen::showError(const QString& text) { showRedNotice(text); }

// The one place that copies the state fields into the widgets; code that changes a field has to
// call it, or the screen keeps showing the old value.
void LoginScreen::refresh() {
  m_phoneField->setError(m_errorText);
  m_phoneField->selector()->setCode(m_selectedCountryCode);
  m_generate->setBusy(m_isLoading);
}

// At a width of 1024 the scale is 1024 / 768 = 1.333: the subtitle gets size 20, the phone text
// 24, the padding 43, the card face 717, the phone box 307 and the button 205.
void LoginScreen::applyLayout() {
  const LoginLayout layout = LoginLayout::forWidth(windowWidth());
  m_title->showWide(layout.welcomeTitle, 15 * layout.scale);
  // The look goes first, so that shadowMargin() is read afterwards for the width and not for the
  // previous look.
  m_card->setLook(layout.welcomeTitle, layout.scale);
  // The card's face is the layout's card width; its shadow lies outside it.
  m_card->setFixedWidth(qRound(layout.cardWidth) + 2 * m_card->shadowMargin());
  const int padding = qRound(32 * layout.scale);
  m_card->layout()->setContentsMargins(0, padding, 0, padding);
  m_phoneField->applyLayout(qRound(layout.phoneBoxWidth), 18 * layout.scale);
  m_generate->setFixedWidth(qRound(layout.buttonWidth));
  m_generate->setFont(AppTextStyles::boxText(this).font);
  AppTextStyles::apply(m_noAccount, AppTextStyles::bodyText(this));
  m_signUp->setTextFont(AppTextStyles::linkText(this).font);
}
