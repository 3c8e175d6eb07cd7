/*
 * Runs the code entry from the first countdown second to the home page. One ticker drives the
 * expiry and another blinks the cursor, while the card's signals lead into coroutines for login,
 * resending and leaving. The loading, resending and may-resend flags keep these from overlapping,
 * and refresh() carries a changed flag to the card. The coroutines can outlast the screen, so
 * after a suspension they reach its members only through a guard.
 */
#include "auth/otp_screen.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "api/answer_reading.h"
#include "api/auth_api.h"
#include "auth/auth_page.h"
#include "auth/otp_card.h"
#include "auth/otp_exit_dialog.h"
#include "auth/otp_failure_messages.h"
#include "auth/otp_sent_notice.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "services/firebase_messaging_handler.h"
#include "session/code_login.h"
#include "session/device_object.h"
#include "session/device_record.h"
#include "session/push_token_bookkeeping.h"
#include "session/session_preferences.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/countdown_ticker.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/log_redaction.h"
#include "widgets/code_field.h"

namespace {
// A push start that fails does not stop the sign-in; start-up normally made the handler already.
QCoro::Task<> startPushHandling() {
  // The session is already stored when this runs. An exception let through here would land in
  // verifyOtp()'s handler and be shown as a failed login.
  try {
    co_await FirebaseMessagingHandler::instance().initialize();
  } catch (...) {
    logLine(QStringLiteral("⚠️ Push messaging could not start: ") + currentFailureText());
  }
}
}  // namespace

// The parameters share their names with the members and have been moved from by the time the card
// is built, hence `this->phoneNumber`; the plain name would pass the emptied parameter.
OtpScreen::OtpScreen(QString phoneNumber, QString userId, QVariantMap deviceInfo, QWidget* parent)
    : Page(parent),
      phoneNumber(std::move(phoneNumber)),
      userId(std::move(userId)),
      deviceInfo(std::move(deviceInfo)),
      m_timer(new CountdownTicker(
          kTick, [this] { onCountdownTick(); }, this)),
      m_cursorTicker(new CountdownTicker(
          kCursorHalfPeriod, [this] { onCursorHalfPeriod(); }, this)),
      m_card(new OtpCard(this->phoneNumber, kCodeLength)) {
  m_codeField = m_card->codeField();
  setAutoFillBackground(true);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The page grows to fill the viewport, which gives the two stretches room to centre the card; in
  // a window too low for it the page scrolls instead.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget;
  auto* centred = new QVBoxLayout(page);
  centred->setContentsMargins(0, 24, 0, 24);
  centred->addStretch(1);
  addCentred(centred, m_card);
  centred->addStretch(1);
  scroll->setWidget(page);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(scroll);
  // QScrollArea::setWidget() turns background filling on for its widget, so both calls have to
  // come after it. With them off, the screen's own background shows through.
  scroll->viewport()->setAutoFillBackground(false);
  page->setAutoFillBackground(false);

  connect(m_codeField, &QLineEdit::textChanged, this, [this] { onCodeChanged(); });
  connect(m_codeField, &CodeField::tapped, this, [this] { onCellsTapped(); });
  connect(m_card, &OtpCard::backPressed, this, [this] { requestLeave(); });
  connect(m_card, &OtpCard::submitPressed, this, [this] { onSubmitPressed(); });
  connect(m_card, &OtpCard::resendPressed, this, [this] { onResendPressed(); });
  // Enter in the cells answers as "Submit" does, and only while it can.
  connect(m_codeField, &QLineEdit::returnPressed, m_card->submitButton(), &QPushButton::click);
  AppearanceWatch::attach(this, [this] { applyLayout(); });

  // Fetched ahead so that the login normally finds the token waiting; verifyOtp() asks again if it
  // has not arrived.
  startDetached(prefetchFcmToken(), QStringLiteral("FCM token prefetch"));
  // Focus waits for the next turn of the event loop, because the screen is not yet on display
  // while its constructor runs.
  QTimer::singleShot(0, this, [this] {
    if (isStillShown()) m_codeField->setFocus();
  });
  initCursorAnimation();
  startResendTimer();
  refresh();
}

OtpScreen::~OtpScreen() = default;

// --- what is shown

void OtpScreen::applyLayout() { m_card->applyLayout(OtpLayout::forWidth(window()->width())); }

// Passes the unchanged seconds back through setRemainingSeconds(), since the countdown and Submit
// depend on the flags as well as on the time. Call it after changing m_canResend, m_isResending or
// m_isLoading.
void OtpScreen::refresh() {
  m_card->showResendButton(m_canResend || m_isResending, m_isResending);
  setRemainingSeconds(m_remainingSeconds);
}

// The one place that ties the time to the card: at 0 Submit becomes unavailable and the expiry
// notice appears. The countdown's visibility hangs on m_canResend instead, so 00:00 can still be
// seen.
void OtpScreen::setRemainingSeconds(int seconds) {
  m_remainingSeconds = seconds;
  m_card->showCountdown(!m_canResend, QStringLiteral("Resend OTP in ") + formatTime(seconds));
  m_card->showSubmit(seconds != 0, m_isLoading);
  m_card->showExpiryNotice(seconds == 0);
}

void OtpScreen::setCursorVisible(bool visible) {
  m_cursorVisible = visible;
  m_codeField->setCursorVisible(visible);
}

QString OtpScreen::formatTime(int seconds) {
  const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString OtpScreen::getOtpCode() const { return m_codeField->text(); }

void OtpScreen::showError(const QString& text) {
  showNotice(text, NoticeKind::Failure, kErrorShownFor, QMargins(16, 0, 16, 80));
}

void OtpScreen::showTopNotification() { OtpSentNotice::show(window()); }

// --- timers

void OtpScreen::startResendTimer() { m_timer->start(); }

void OtpScreen::onCountdownTick() {
  if (!isStillShown()) {
    m_timer->cancel();
    return;
  }
  // From 180, the 180th tick brings the time to 0 and expires the code; the tick after that offers
  // the resend and stops the ticker. The ticker is therefore at rest whenever m_canResend is true.
  if (m_remainingSeconds > 0) {
    setRemainingSeconds(m_remainingSeconds - 1);
    return;
  }
  m_canResend = true;
  refresh();
  m_timer->cancel();
}

void OtpScreen::initCursorAnimation() { m_cursorTicker->start(); }

// Restarting the ticker keeps the cursor solid right after each change of the text, instead of
// letting it blink out in the middle of typing.
void OtpScreen::resetCursorAnimation() {
  m_cursorTicker->cancel();
  setCursorVisible(true);
  m_cursorTicker->start();
}

void OtpScreen::onCursorHalfPeriod() { setCursorVisible(!m_cursorVisible); }

// --- the code entry

void OtpScreen::onCodeChanged() {
  resetCursorAnimation();
  // A login under way, or a code that has run out, is not started again by typing.
  if (getOtpCode().size() == kCodeLength && !m_isLoading && m_remainingSeconds > 0)
    startDetached(verifyOtp(), QStringLiteral("code login"));
}

void OtpScreen::onCellsTapped() {
  if (m_remainingSeconds < 1) {
    showError(QStringLiteral("OTP expired. Please request a new one."));
    return;
  }
  m_codeField->setFocus(Qt::MouseFocusReason);
  // setFocus() changes nothing when the field already has the focus, so an on-screen keyboard the
  // user has closed must be asked for explicitly.
  QGuiApplication::inputMethod()->show();
}

void OtpScreen::onSubmitPressed() {
  // The code's length is not checked here: a short code goes on to verifyOtp(), which answers with
  // a message.
  if (m_isLoading || m_remainingSeconds == 0) return;
  startDetached(verifyOtp(), QStringLiteral("code login"));
}

void OtpScreen::onResendPressed() {
  if (m_isResending) return;
  startDetached(resendOtp(), QStringLiteral("new code request"));
}

// --- push token

QCoro::Task<> OtpScreen::prefetchFcmToken() {
  auto self = guarded(this);
  const std::optional<QString> token = co_await getFCMTokenSafely();
  if (self) self->m_fcmToken = token;
}

QCoro::Task<std::optional<QString>> OtpScreen::getFCMTokenSafely() { return PushTokenBookkeeping::obtainToken(); }

void OtpScreen::saveFCMTokenForDevice(const QString& deviceId, const QString& token, const QString& userId,
                                      const QVariantMap& deviceInfo) {
  PushTokenBookkeeping::recordToken(
      deviceId, token, userId,
      device_object::member(deviceInfo, QStringLiteral("deviceName")).value_or(QStringLiteral("Unknown")));
}

QString OtpScreen::getDeviceId() {
  // Without an open store the write below throws, ending the login.
  const std::optional<QString> stored = preferences ? preferences->getString(preference_keys::deviceId) : std::nullopt;
  // An empty stored id counts as none and is replaced.
  if (stored && !stored->isEmpty()) return *stored;
  // The id is built from milliseconds since the epoch, such as device_1700000000000. Storing it
  // lets later logins report the same device.
  const QString generated = QStringLiteral("device_") + QString::number(Clock::current().now().toMSecsSinceEpoch());
  session_preferences::writeText(preference_keys::deviceId, generated);
  return generated;
}

// --- the code login

QCoro::Task<> OtpScreen::verifyOtp() {
  const QString code = getOtpCode();
  if (code.size() != kCodeLength) {
    showError(QStringLiteral("Please enter complete OTP"));
    co_return;
  }
  // Set before the first suspension, so that neither further typing nor Submit can start a second
  // login beside this one.
  m_isLoading = true;
  refresh();

  // The session is stored even when the screen closes meanwhile: nothing below
  // reads the screen except through `self`.
  auto self = guarded(this);
  const QString phone = phoneNumber;
  const QString user = userId;
  const QVariantMap descriptor = deviceInfo;
  const std::optional<QString> prefetched = m_fcmToken;
  QSize windowSize = window()->size();
  QString failureMessage;
  std::optional<QString> token = prefetched;
  try {
    // A token is welcome but not required: if the fetch also returns none, the login goes ahead
    // and only the recording of the token is left out.
    if (!token) {
      const std::optional<QString> fetched = co_await getFCMTokenSafely();
      token = fetched;
    }
    const std::optional<QString> givenDeviceId = device_object::member(descriptor, QStringLiteral("deviceId"));
    const QString usedDeviceId = givenDeviceId ? *givenDeviceId : getDeviceId();
    logLine(QStringLiteral("📱 OTP Verification for user: ") + user);
    logLine(QStringLiteral("📱 FCM Token present: ") + (token ? QStringLiteral("true") : QStringLiteral("false")));
    logLine(QStringLiteral("📱 Device ID: ") + usedDeviceId);
    const CodeLoginDevice device = device_object::forCodeLogin(descriptor, usedDeviceId, token);
    const LoginWithOtpRequest request{.username = phone, .otp = code, .device = device.toJson()};
    const QJsonValue answer = co_await AuthApi::loginWithOtp(request.toJson());
    const std::optional<CodeLogin> session = CodeLogin::fromAnswer(answer);
    if (session) {
      const QString deviceType = device.deviceType;
      // The session goes into storage before the device record is sent and before the home page
      // replaces this one, so both come after a completed sign-in.
      session->store({user, phone, usedDeviceId, deviceType});
      if (token) saveFCMTokenForDevice(usedDeviceId, *token, user, descriptor);
      logLine(QStringLiteral("✅ Login successful"));
      // The window may have been resized during the request; the size taken at the start serves
      // only if the screen is gone.
      if (self) windowSize = self->window()->size();
      // Started detached, so the login neither waits for this record nor fails with it. Mind the
      // argument order: height comes before width.
      startDetached(AuthApi::deviceLoginLogout(usedDeviceId, device_record::typeWithClientId(deviceType), 0,
                                               windowSize.height(), windowSize.width()),
                    QStringLiteral("DeviceLoginLogout"));
      co_await startPushHandling();
      if (self.shown()) self->navigator()->replaceAll(QStringLiteral("/home"));
    } else {
      // The backend answered but gave no session: its own message is preferred, with a fixed text
      // as the fallback.
      failureMessage = answer_reading::messageOr(answer, QStringLiteral("Invalid OTP"));
    }
  } catch (...) {
    const FailureReport failure = currentFailureReport();
    // An error answer may repeat the code or the push token it was sent.
    const OrderedJson secrets =
        OrderedJson::object().add(QStringLiteral("otp"), code).add(QStringLiteral("fcmToken"), token);
    logLine(QStringLiteral("❌ OTP VERIFY ERROR => ") + withSentSecretsMasked(failure.text, secrets));
    failureMessage = otp_messages::forLoginFailure(failure);
  }
  // Both outcomes meet here. An empty message means the login succeeded, and the loading state is
  // reset only on a screen still shown.
  if (!self) co_return;
  if (!failureMessage.isEmpty()) self->showError(failureMessage);
  if (self.shown()) {
    self->m_isLoading = false;
    self->refresh();
  }
}

// --- a new code

QCoro::Task<> OtpScreen::resendOtp() {
  if (!m_canResend) {
    showError(QStringLiteral("Please wait ") + QString::number(m_remainingSeconds) +
              QStringLiteral(" seconds before resending OTP"));
    co_return;
  }
  // The card switches to the ring and a full 03:00 before the request goes out. The ticker stays
  // stopped until the backend confirms, so the new code's time does not run down while waiting.
  m_isResending = true;
  m_canResend = false;
  m_remainingSeconds = kCountdownSeconds;
  refresh();

  auto self = guarded(this);
  const GenerateOtpRequest request{.userId = userId,
                                   .phoneNumber = phoneNumber,
                                   .otpType = QStringLiteral("ALL"),
                                   .device = device_object::asReceived(deviceInfo)};
  std::optional<FailureReport> thrown;
  try {
    const QJsonValue answer = co_await AuthApi::generateOtp(request.toJson());
    if (!self.shown()) co_return;
    if (answer_reading::succeeded(answer)) {
      // Clearing emits textChanged and so runs onCodeChanged(), which finds no complete code and
      // merely restarts the cursor.
      self->m_codeField->clear();
      self->startResendTimer();
      self->m_codeField->setFocus();
      self->showTopNotification();
    } else {
      self->m_canResend = true;
      self->refresh();
      self->showError(answer_reading::messageOr(answer, QStringLiteral("Failed to resend OTP")));
    }
  } catch (...) {
    thrown = currentFailureReport();
  }
  if (!self.shown()) co_return;
  if (thrown) {
    if (const std::optional<QString> matched = otp_messages::forFailure(*thrown)) self->showError(*matched);
    self->m_canResend = true;
    self->refresh();
    self->showError(QStringLiteral("Failed to resend OTP. Please try again."));
  }
  // Reached after success, refusal and exception alike. The ring gives way only here, as the
  // refreshes above still see m_isResending set.
  self->m_isResending = false;
  self->refresh();
}

// --- leaving

QCoro::Task<bool> OtpScreen::showExitConfirmation() {
  Navigator* shownBy = navigator();
  // With no navigator there is nobody to ask, which counts as staying.
  if (!shownBy) co_return false;
  auto* dialog = new OtpExitDialog;
  // Removing the dialog with the answer is what ends the wait below. The navigator is the
  // connection's context, so the answer still gets through if this screen goes first.
  connect(dialog, &OtpExitDialog::answered, shownBy, [shownBy, dialog](bool leave) { shownBy->remove(dialog, leave); });
  const Navigator::DialogOptions options;
  const QVariant answer = co_await shownBy->showDialog(dialog, options);
  // An empty QVariant converts to false, so a dialog that closes without an answer also means
  // staying.
  co_return answer.toBool();
}

void OtpScreen::requestLeave() { startDetached(leaveAfterConfirmation(), QStringLiteral("exit confirmation")); }

QCoro::Task<> OtpScreen::leaveAfterConfirmation() {
  auto self = guarded(this);
  const bool leave = co_await showExitConfirmation();
  if (!self.shown()) co_return;
  if (leave) {
    self->navigator()->pushReplacementNamed(QStringLiteral("/login"));
  } else {
    // The question took the keyboard; staying means going on typing the code.
    self->m_codeField->setFocus(Qt::OtherFocusReason);
  }
}

void OtpScreen::keyPressEvent(QKeyEvent* event) {
  // The back keys never pop this screen: they ask first.
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
    requestLeave();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void OtpScreen::mousePressEvent(QMouseEvent* event) {
  // The mouse's back button takes the same route as the back keys, so it cannot skip the question.
  if (event->button() == Qt::BackButton) {
    requestLeave();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}
