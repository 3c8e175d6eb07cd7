#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QVariantMap>

#include "navigation/page.h"

class OtpCard;
class CountdownTicker;
class CodeField;

// The second step of signing in (route "/otp"): the person types the code the
// backend sent; the code login stores the session, records the push token,
// sends the device login record, starts push handling and replaces the stack
// with "/home". A 180 s countdown runs from the start; once it has run out a
// new code is offered. Leaving goes back to "/login" after a confirmation.
class OtpScreen : public Page {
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
  QCoro::Task<> verifyOtp();
  QCoro::Task<> resendOtp();
  void startResendTimer();
  // Minutes and seconds, two digits each: 03:00, 00:59.
  static QString formatTime(int seconds);
  QString getOtpCode() const;
  // The stored "deviceId" when there is one, else a new "device_" id, stored first.
  static QString getDeviceId();
  void initCursorAnimation();
  void resetCursorAnimation();
  void showTopNotification();
  // True when the person confirms leaving.
  QCoro::Task<bool> showExitConfirmation();
  void showError(const QString& text);
  QCoro::Task<> prefetchFcmToken();
  static QCoro::Task<std::optional<QString>> getFCMTokenSafely();
  // Static, as the code login runs on after the screen has closed; the device
  // name comes from the screen's descriptor.
  static void saveFCMTokenForDevice(const QString& deviceId, const QString& token, const QString& userId,
                                    const QVariantMap& deviceInfo);

  OtpCard* card() const { return m_card; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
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

  bool m_isLoading = false;
  bool m_isResending = false;
  bool m_canResend = false;
  int m_remainingSeconds = kCountdownSeconds;
  CountdownTicker* m_timer;
  CodeField* m_codeField;  // the hidden field, also the focus of the code entry
  CountdownTicker* m_cursorTicker;
  bool m_cursorVisible = true;
  std::optional<QString> m_fcmToken;

  OtpCard* m_card;
};
