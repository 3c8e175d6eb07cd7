/*
 * Runs the code step of the sign-in: a text field collects the code, its sixth character or the
 * submit button starts _verifyOtp(), and a one-second ticker counts down until _resendOtp() is
 * allowed. The loading and resending flags and the remaining seconds are the shared state, which
 * refresh() and setRemainingSeconds() copy to the card. The requests run as detached coroutines
 * that can outlive the widget, so after a wait they reach it only through a QPointer, and mostly
 * only while isStillShown() holds.
 */
#include "screen/auth/otp_screen.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "api/auth_api.h"
#include "navigation/navigator.h"
#include "platform/preference_store.h"
#include "screen/auth/auth_preference_write.h"
#include "screen/auth/otp_card.h"
#include "screen/auth/otp_clock_ticker.h"
#include "screen/auth/otp_code_field.h"
#include "screen/auth/otp_device_object.h"
#include "screen/auth/otp_exit_dialog.h"
#include "screen/auth/otp_failure_messages.h"
#include "screen/auth/otp_login_session.h"
#include "screen/auth/otp_sent_notice.h"
#include "screen/auth/push_token_bookkeeping.h"
#include "services/firebase_messaging_handler.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/log_redaction.h"
#include "widgets/appearance_watch.h"
#include "widgets/snack_bar.h"

namespace {
const QColor kErrorRed = QColor::fromRgba(0xFFE16B6B);

// A push start that fails does not stop the sign-in; start-up normally made the handler already.
QCoro::Task<> startPushHandling() {
  // The code login awaits this after the session is stored. An exception let through here would
  // land in its handler and show a login failure for a login that succeeded.
  try {
    co_await FirebaseMessagingHandler::instance().initialize();
  } catch (...) {
    logLine(QStringLiteral("⚠️ Push messaging could not start: ") + currentFailureText());
  }
}
}  // namespace

// The card is given this->phoneNumber because the parameter of the same name has already been
// moved from. The ticker callbacks reach m_card and _otpController, so both tickers are started
// only at the end of the body, when these are set.
OtpScreen::OtpScreen(QString phoneNumber, QString userId, QVariantMap deviceInfo, QWidget* parent)
    : QWidget(parent),
      phoneNumber(std::move(phoneNumber)),
      userId(std::move(userId)),
      deviceInfo(std::move(deviceInfo)),
      _timer(new OtpClockTicker(kTick, [this] { onCountdownTick(); }, this)),
      _cursorController(new OtpClockTicker(kCursorHalfPeriod, [this] { onCursorHalfPeriod(); }, this)),
      m_card(new OtpCard(this->phoneNumber, kCodeLength)) {
  _otpController = m_card->codeField();
  setAutoFillBackground(true);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget;
  auto* centred = new QVBoxLayout(page);
  centred->setContentsMargins(0, 24, 0, 24);
  centred->addStretch(1);
  centred->addWidget(m_card, 0, Qt::AlignHCenter);
  centred->addStretch(1);
  scroll->setWidget(page);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(scroll);
  scroll->viewport()->setAutoFillBackground(false);
  page->setAutoFillBackground(false);

  connect(_otpController, &QLineEdit::textChanged, this, [this] { onCodeChanged(); });
  connect(_otpController, &OtpCodeField::tapped, this, [this] { onCellsTapped(); });
  connect(m_card, &OtpCard::backPressed, this, [this] { requestLeave(); });
  connect(m_card, &OtpCard::submitPressed, this, [this] { onSubmitPressed(); });
  connect(m_card, &OtpCard::resendPressed, this, [this] { onResendPressed(); });
  AppearanceWatch::attach(this, [this] { applyLayout(); });

  startDetached(_prefetchFcmToken(), QStringLiteral("FCM token prefetch"));
  // Focus waits for the event loop, since the navigator cannot yet be showing a screen that is
  // still being constructed. With this as context the call is dropped if the screen is destroyed
  // first.
  QTimer::singleShot(0, this, [this] {
    if (isStillShown()) _otpController->setFocus();
  });
  _initCursorAnimation();
  _startResendTimer();
  refresh();
}

OtpScreen::~OtpScreen() = default;

// --- what is shown

Navigator* OtpScreen::navigator() const {
  // The nearest Navigator among the ancestors wins over the global instance. Callers still test
  // the result for null.
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
    if (auto* navigator = qobject_cast<Navigator*>(widget)) return navigator;
  return Navigator::instance();
}

bool OtpScreen::isStillShown() const {
  const Navigator* shownBy = navigator();
  return shownBy && shownBy->isShown(this);
}

void OtpScreen::applyLayout() { m_card->applyLayout(OtpLayout::forWidth(window()->width())); }

// Redraws whatever depends on the flags, and passes the unchanged seconds on so that the parts
// tied to the countdown follow too. The resend button stays up during a request because
// _isResending holds while _canResend is already false.
void OtpScreen::refresh() {
  m_card->showResendButton(_canResend || _isResending, _isResending);
  setRemainingSeconds(_remainingSeconds);
}

// Zero is the expired state: submitting is switched off and the expiry notice appears, though
// resending still depends on _canResend. _isLoading and _canResend are read here as well, so a
// change to either needs a call to this or to refresh().
void OtpScreen::setRemainingSeconds(int seconds) {
  _remainingSeconds = seconds;
  m_card->showCountdown(!_canResend, QStringLiteral("Resend OTP in ") + _formatTime(seconds));
  m_card->showSubmit(seconds != 0, _isLoading);
  m_card->showExpiryNotice(seconds == 0);
}

void OtpScreen::setCursorVisible(bool visible) {
  _cursorVisible = visible;
  _otpController->setCursorVisible(visible);
}

QString OtpScreen::_formatTime(int seconds) {
  const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  // 125 seconds gives 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05".
  return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString OtpScreen::_getOtpCode() const { return _otpController->text(); }

void OtpScreen::_showError(const QString& text) {
  if (!isStillShown()) return;
  SnackBarNotice notice;
  notice.message = text;
  notice.background = kErrorRed;
  notice.duration = kErrorShownFor;
  notice.margins = QMargins(16, 0, 16, 80);
  showSnackBar(this, std::move(notice));
}

void OtpScreen::_showTopNotification() { OtpSentNotice::show(window()); }

// --- timers

void OtpScreen::_startResendTimer() { _timer->start(); }

void OtpScreen::onCountdownTick() {
  // A screen that is no longer shown stops its own ticker here instead of counting on unseen.
  if (!isStillShown()) {
    _timer->cancel();
    return;
  }
  // The tick that reaches 0 returns here, and the one after it allows resending. From 180, tick
  // 180 shows 00:00 and tick 181 sets _canResend and stops the ticker.
  if (_remainingSeconds > 0) {
    setRemainingSeconds(_remainingSeconds - 1);
    return;
  }
  _canResend = true;
  refresh();
  _timer->cancel();
}

void OtpScreen::_initCursorAnimation() { _cursorController->start(); }

// Restarting the ticker gives the cursor a full 500 ms of being visible after each change of the
// text, so it does not blink off in the middle of typing.
void OtpScreen::_resetCursorAnimation() {
  _cursorController->cancel();
  setCursorVisible(true);
  _cursorController->start();
}

void OtpScreen::onCursorHalfPeriod() { setCursorVisible(!_cursorVisible); }

// --- the code entry

void OtpScreen::onCodeChanged() {
  _resetCursorAnimation();
  // A login under way, or a code that has run out, is not started again by typing.
  if (_getOtpCode().size() == kCodeLength && !_isLoading && _remainingSeconds > 0)
    startDetached(_verifyOtp(), QStringLiteral("code login"));
}

void OtpScreen::onCellsTapped() {
  if (_remainingSeconds < 1) {
    _showError(QStringLiteral("OTP expired. Please request a new one."));
    return;
  }
  _otpController->setFocus(Qt::MouseFocusReason);
  // The input method is requested explicitly because setFocus() does nothing on a field that
  // already has the focus, as when the keyboard was closed by hand.
  QGuiApplication::inputMethod()->show();
}

// An incomplete code is let through on purpose of the message: _verifyOtp() checks the length and
// tells the person. Typing never gets that far, as onCodeChanged() waits for the full length.
void OtpScreen::onSubmitPressed() {
  if (_isLoading || _remainingSeconds == 0) return;
  startDetached(_verifyOtp(), QStringLiteral("code login"));
}

void OtpScreen::onResendPressed() {
  if (_isResending) return;
  startDetached(_resendOtp(), QStringLiteral("new code request"));
}

// --- push token

QCoro::Task<> OtpScreen::_prefetchFcmToken() {
  // The pointer is taken before the wait because the screen may be gone when the token arrives. A
  // login started earlier finds _fcmToken empty and asks for a token itself.
  QPointer<OtpScreen> self(this);
  const std::optional<QString> token = co_await _getFCMTokenSafely();
  if (self) self->_fcmToken = token;
}

QCoro::Task<std::optional<QString>> OtpScreen::_getFCMTokenSafely() { return PushTokenBookkeeping::obtainToken(); }

void OtpScreen::_saveFCMTokenForDevice(const QString& deviceId, const QString& token, const QString& userId,
                                       const QVariantMap& deviceInfo) {
  PushTokenBookkeeping::recordToken(deviceId, token, userId,
                                    otpdevice::member(deviceInfo, QStringLiteral("deviceName"))
                                        .value_or(QStringLiteral("Unknown")));
}

// The new id is built from the clock, so 1700000000000 ms gives "device_1700000000000". It is
// stored before it is returned, so later logins reuse it even if this one fails. A store that is
// closed or refuses the write throws, which _verifyOtp() reports as a failed login.
QString OtpScreen::_getDeviceId() {
  const std::optional<QString> stored = auth_preferences::opened().getString(QStringLiteral("deviceId"));
  if (stored && !stored->isEmpty()) return *stored;
  const QString generated = QStringLiteral("device_") + QString::number(Clock::current().now().toMSecsSinceEpoch());
  auth_preferences::writeText(QStringLiteral("deviceId"), generated);
  return generated;
}

// --- the code login

QCoro::Task<> OtpScreen::_verifyOtp() {
  const QString code = _getOtpCode();
  if (code.size() != kCodeLength) {
    _showError(QStringLiteral("Please enter complete OTP"));
    co_return;
  }
  // Set before the first wait, so that further typing or another press of submit cannot start a
  // second login alongside this one.
  _isLoading = true;
  refresh();

  // The session is stored even when the screen closes meanwhile: nothing below
  // reads the screen except through `self`.
  QPointer<OtpScreen> self(this);
  // These copies keep the login independent of the widget, whose members are gone if it is
  // destroyed during a wait. The window size is copied for the same reason and serves as the
  // fallback for the device record.
  const QString phone = phoneNumber;
  const QString user = userId;
  const QVariantMap descriptor = deviceInfo;
  const std::optional<QString> prefetched = _fcmToken;
  QSize windowSize = window()->size();
  QString failureMessage;
  std::optional<QString> token = prefetched;
  try {
    // Reached when the prefetch has not finished or brought nothing. A token that is still absent
    // does not stop the login; it only skips the token record further down.
    if (!token) {
      const std::optional<QString> fetched = co_await _getFCMTokenSafely();
      token = fetched;
    }
    const std::optional<QString> givenDeviceId = otpdevice::member(descriptor, QStringLiteral("deviceId"));
    // The descriptor's own id comes first. After sign-up the descriptor is empty, so the stored or
    // newly generated id is used. The same value goes into the request, the session, the token
    // record and the device record, which keeps them in agreement.
    const QString usedDeviceId = givenDeviceId ? *givenDeviceId : _getDeviceId();
    logLine(QStringLiteral("📱 OTP Verification for user: ") + user);
    logLine(QStringLiteral("📱 FCM Token present: ") + (token ? QStringLiteral("true") : QStringLiteral("false")));
    logLine(QStringLiteral("📱 Device ID: ") + usedDeviceId);
    const OrderedJson device = otpdevice::forCodeLogin(descriptor, usedDeviceId, token);
    OrderedJson body = OrderedJson::object();
    body.add(QStringLiteral("username"), phone).add(QStringLiteral("otp"), code).add(QStringLiteral("device"), device);

    const QJsonValue answer = co_await AuthApi::loginWithOtp(std::move(body));
    const std::optional<OtpLoginSession> session = OtpLoginSession::fromAnswer(answer);
    if (session) {
      const QString deviceType = device.find(u"deviceType")->toText();
      // The session is stored before anything that builds on it. If this throws, the token record,
      // the device record and the move to "/home" are all skipped and the failure message is shown
      // instead.
      session->store({user, phone, usedDeviceId, deviceType});
      if (token) _saveFCMTokenForDevice(usedDeviceId, *token, user, descriptor);
      logLine(QStringLiteral("✅ Login successful"));
      if (self) windowSize = self->window()->size();
      // Detached, so a slow device record does not hold up the sign-in, whereas the push start
      // below is awaited before "/home" opens. The size is read again just before, as the window
      // may have been resized during the request.
      startDetached(AuthApi::deviceLoginLogout(usedDeviceId, deviceType, 0, windowSize.height(), windowSize.width()),
                    QStringLiteral("DeviceLoginLogout"));
      co_await startPushHandling();
      if (self && self->isStillShown()) self->navigator()->replaceAll(QStringLiteral("/home"));
    } else {
      failureMessage = otpmessages::answerMessage(answer, QStringLiteral("Invalid OTP"));
    }
  } catch (...) {
    const QString failure = currentFailureText();
    // An error answer may repeat the code or the push token it was sent.
    const OrderedJson secrets =
        OrderedJson::object().add(QStringLiteral("otp"), code).add(QStringLiteral("fcmToken"), token);
    logLine(QStringLiteral("❌ OTP VERIFY ERROR => ") + withSentSecretsMasked(failure, secrets));
    failureMessage = otpmessages::forLoginFailure(failure);
  }
  // Success leaves failureMessage empty, so only failures raise a notice. The busy state is lifted
  // only if this screen is still the one shown; after a move to "/home" there is nothing left to
  // restore.
  if (!self) co_return;
  if (!failureMessage.isEmpty()) self->_showError(failureMessage);
  if (self->isStillShown()) {
    self->_isLoading = false;
    self->refresh();
  }
}

// --- a new code

QCoro::Task<> OtpScreen::_resendOtp() {
  // The button handler checks only _isResending, so the countdown is enforced here. With 42
  // seconds left the notice reads "Please wait 42 seconds before resending OTP".
  if (!_canResend) {
    _showError(QStringLiteral("Please wait ") + QString::number(_remainingSeconds) +
               QStringLiteral(" seconds before resending OTP"));
    co_return;
  }
  // The state changes before the request goes out: the flag turns away further presses, and the
  // countdown display is back at 03:00. The ticker was cancelled when the last countdown ended and
  // starts again only once the request succeeds.
  _isResending = true;
  _canResend = false;
  _remainingSeconds = kCountdownSeconds;
  refresh();

  QPointer<OtpScreen> self(this);
  OrderedJson body = OrderedJson::object();
  body.add(QStringLiteral("userId"), userId)
      .add(QStringLiteral("phoneNumber"), phoneNumber)
      .add(QStringLiteral("otpType"), QStringLiteral("ALL"))
      .add(QStringLiteral("device"), otpdevice::asReceived(deviceInfo));
  std::optional<QString> thrown;
  try {
    const QJsonValue answer = co_await AuthApi::generateOtp(std::move(body));
    if (!self || !self->isStillShown()) co_return;
    const QJsonObject object = answer.toObject();
    // Only a JSON true counts as success; the text "true" or the number 1 does not. An answer that
    // is not an object becomes an empty one and takes the failure branch.
    if (object.value(QStringLiteral("success")) == QJsonValue(true)) {
      // Clearing fires textChanged, so onCodeChanged() runs with an empty code: it restarts the
      // cursor but starts no login.
      self->_otpController->clear();
      self->_startResendTimer();
      self->_otpController->setFocus();
      self->_showTopNotification();
    } else {
      self->_canResend = true;
      self->refresh();
      self->_showError(otpmessages::answerMessage(answer, QStringLiteral("Failed to resend OTP")));
    }
  } catch (...) {
    thrown = currentFailureText();
  }
  if (!self || !self->isStillShown()) co_return;
  if (thrown) {
    if (const std::optional<QString> matched = otpmessages::forFailure(*thrown)) self->_showError(*matched);
    self->_canResend = true;
    self->refresh();
    self->_showError(QStringLiteral("Failed to resend OTP. Please try again."));
  }
  self->_isResending = false;
  self->refresh();
}

// --- leaving

QCoro::Task<bool> OtpScreen::_showExitConfirmation() {
  Navigator* shownBy = navigator();
  if (!shownBy) co_return false;
  auto* dialog = new OtpExitDialog;
  // Removing the dialog with the person's choice is what ends the wait below. The navigator is the
  // context object, so the lambda cannot run after the navigator is destroyed.
  connect(dialog, &OtpExitDialog::answered, shownBy,
          [shownBy, dialog](bool leave) { shownBy->remove(dialog, leave); });
  const QVariant answer = co_await shownBy->showDialog(dialog, {});
  // An answer without a value converts to false, so a dialog closed without a choice keeps the
  // screen open.
  co_return answer.toBool();
}

void OtpScreen::requestLeave() { startDetached(leaveAfterConfirmation(), QStringLiteral("exit confirmation")); }

QCoro::Task<> OtpScreen::leaveAfterConfirmation() {
  // The dialog can stay open for any length of time, during which a login may finish and replace
  // this screen. Both checks keep a late "leave" from sending the person back to "/login".
  QPointer<OtpScreen> self(this);
  const bool leave = co_await _showExitConfirmation();
  if (leave && self && self->isStillShown()) self->navigator()->pushReplacementNamed(QStringLiteral("/login"));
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
  // The mouse's back button gets the same question as the back keys. Accepting the event keeps it
  // from travelling on to the parent widget.
  if (event->button() == Qt::BackButton) {
    requestLeave();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}
