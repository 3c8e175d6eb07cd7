/*
 * Holds the state of a code check beside the widgets that show it. The channel, the busy flags,
 * the messages and the seconds left are plain members, which outside code reads through const
 * accessors. Loading, sending and checking are coroutines, so they can suspend and let other
 * events be handled while a step is half done. There is one set of channel, code field and
 * countdown for both channels; only the verified flags and the cards exist once per channel.
 */
#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "navigation/page.h"
#include "records/profile_model.h"

class AppIcon;
class BusyButton;
class CentredColumn;
class CodeEntryField;
class CountdownTicker;
class PageBar;
class QLabel;
class QPushButton;
class QStackedWidget;
class SettingsCard;
class VerificationChannelCard;

// Verification of the phone number and the e-mail address (route
// "/verification"): whether each counts as verified, and, one channel at a
// time, a code requested from the service, typed, and checked by it. The flags
// are kept per account in the preference store (verification_flags), never
// read from the service.
class VerificationScreen : public Page {
  Q_OBJECT
 public:
  explicit VerificationScreen(QWidget* parent = nullptr);
  ~VerificationScreen() override;

  // Three minutes. m_remainingSeconds takes its initial value from this constant, so the two stay
  // in step when the length changes.
  static constexpr int kCountdownSeconds = 180;

  QCoro::Task<> prefetchFcmToken();
  // A QCoro task starts running when it is called, not when it is awaited, so calling this has
  // effects even if the result is never awaited.
  QCoro::Task<> fetchProfile();
  void selectChannel(const QString& channel);
  QCoro::Task<> handleSendTestOtp();
  void startTimer();
  QCoro::Task<> handleVerifyTestOtp();
  void showSnackBar(const QString& message);

  // --- what the screen shows
  bool isLoading() const { return m_isLoading; }
  bool isSending() const { return m_isSending; }
  bool isVerifying() const { return m_isVerifying; }
  bool otpSent() const { return m_otpSent; }
  // No value means there is no message, which is distinct from an empty one.
  std::optional<QString> errorMessage() const { return m_errorMessage; }
  std::optional<QString> successMessage() const { return m_successMessage; }
  QString selectedChannel() const { return m_selectedChannel; }
  bool isPhoneVerified() const { return m_isPhoneVerified; }
  bool isEmailVerified() const { return m_isEmailVerified; }
  int remainingSeconds() const { return m_remainingSeconds; }
  PageBar* appBar() const { return m_bar; }
  QLabel* statusTitle() const { return m_statusTitle; }
  VerificationChannelCard* mobileCard() const { return m_mobileCard; }
  VerificationChannelCard* emailCard() const { return m_emailCard; }
  CodeEntryField* codeField() const { return m_otpField; }
  BusyButton* sendButton() const { return m_sendButton; }
  QPushButton* resendButton() const { return m_resendButton; }
  BusyButton* verifyButton() const { return m_verifyButton; }
  QLabel* countdownLabel() const { return m_countdown; }
  QLabel* panelErrorLabel() const { return m_errorLabel; }
  QLabel* panelSuccessLabel() const { return m_successLabel; }

 private:
  QWidget* buildVerificationFlowWidget();
  QWidget* buildStatusCard();
  void onTick();
  void closePanelState();
  void refresh();

  std::optional<profileModel> m_profile;
  // True from the start, so the page already counts as loading before any profile has been
  // fetched.
  bool m_isLoading = true;
  bool m_isSending = false;
  bool m_isVerifying = false;
  bool m_otpSent = false;
  std::optional<QString> m_errorMessage;
  std::optional<QString> m_successMessage;
  // Starts as a null string, so no channel is selected at first.
  QString m_selectedChannel;
  bool m_isPhoneVerified = false;
  bool m_isEmailVerified = false;
  int m_remainingSeconds = kCountdownSeconds;
  // Has no default here, and neither do m_bar and m_body: the constructor must set all three
  // before anything reads them. The widget pointers after those start as null instead.
  CountdownTicker* m_timer;

  PageBar* m_bar;
  QStackedWidget* m_body;
  QWidget* m_content = nullptr;
  CentredColumn* m_holder = nullptr;
  SettingsCard* m_statusCard = nullptr;
  QWidget* m_statusBadge = nullptr;
  AppIcon* m_statusIcon = nullptr;
  QLabel* m_statusTitle = nullptr;
  QLabel* m_statusSentence = nullptr;
  QLabel* m_heading = nullptr;
  VerificationChannelCard* m_mobileCard = nullptr;
  VerificationChannelCard* m_emailCard = nullptr;
  QWidget* m_panel = nullptr;
  QLabel* m_errorLabel = nullptr;
  QLabel* m_successLabel = nullptr;
  BusyButton* m_sendButton = nullptr;
  QWidget* m_codeEntry = nullptr;
  QLabel* m_prompt = nullptr;
  CodeEntryField* m_otpField = nullptr;
  QLabel* m_countdown = nullptr;
  QPushButton* m_resendButton = nullptr;
  BusyButton* m_verifyButton = nullptr;
};
