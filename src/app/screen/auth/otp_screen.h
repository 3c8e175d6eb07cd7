#pragma once

#include <chrono>
#include <optional>

#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <qcoro/qcorotask.h>

class Navigator;
class OtpCard;
class OtpClockTicker;
class OtpCodeField;

// The second step of signing in (route "/otp"): the person types the code the
// backend sent; the code login stores the session, records the push token,
// sends the device login record, starts push handling and replaces the stack
// with "/home". A 180 s countdown runs from the start; once it has run out a
// new code is offered. Leaving goes back to "/login" after a confirmation.
class OtpScreen : public QWidget {
  Q_OBJECT
 public:
  // `deviceInfo` is the login's device descriptor, empty after sign-up.
  OtpScreen(QString phoneNumber, QString userId, QVariantMap deviceInfo, QWidget* parent = nullptr);
  ~OtpScreen() override;

  static constexpr int kCodeLength = 6;
  static constexpr int kCountdownSeconds = 180;
  static constexpr std::chrono::seconds kTick{1};
  static constexpr std::chrono::milliseconds kCursorHalfPeriod{500};
  static constexpr std::chrono::seconds kErrorShownFor{3};

  // --- from the route's arguments
  const QString phoneNumber;  // ten digits, without calling code
  const QString userId;
  const QVariantMap deviceInfo;

  // --- operations
  QCoro::Task<> _verifyOtp();
  QCoro::Task<> _resendOtp();
  void _startResendTimer();
  // Minutes and seconds, two digits each: 03:00, 00:59.
  static QString _formatTime(int seconds);
  QString _getOtpCode() const;
  // The stored "deviceId" when there is one, else a new "device_" id, stored first.
  static QString _getDeviceId();
  void _initCursorAnimation();
  void _resetCursorAnimation();
  void _showTopNotification();
  // True when the person confirms leaving.
  QCoro::Task<bool> _showExitConfirmation();
  void _showError(const QString& text);
  QCoro::Task<> _prefetchFcmToken();
  static QCoro::Task<std::optional<QString>> _getFCMTokenSafely();
  // Static, as the code login runs on after the screen has closed; the device
  // name comes from the screen's descriptor.
  static void _saveFCMTokenForDevice(const QString& deviceId, const QString& token, const QString& userId,
                                     const QVariantMap& deviceInfo);

  OtpCard* card() const { return m_card; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Navigator* navigator() const;
  bool isStillShown() const;
  // The parts that follow one field; a tick or a blink touches nothing else.
  void setRemainingSeconds(int seconds);
  void setCursorVisible(bool visible);
  void refresh();
  void applyLayout();

  void onCodeChanged();
  void onCellsTapped();
  void onSubmitPressed();
  void onResendPressed();
  void onCountdownTick();
  void onCursorHalfPeriod();
  void requestLeave();
  QCoro::Task<> leaveAfterConfirmation();

  bool _isLoading = false;
  bool _isResending = false;
  bool _canResend = false;
  int _remainingSeconds = kCountdownSeconds;
  OtpClockTicker* _timer;
  OtpCodeField* _otpController;  // the hidden field, also the focus of the code entry
  OtpClockTicker* _cursorController;
  bool _cursorVisible = true;
  std::optional<QString> _fcmToken;

  OtpCard* m_card;
};
