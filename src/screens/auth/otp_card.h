#pragma once

#include <QWidget>

#include "auth/otp_layout.h"

class CodeField;
class ProgressRing;
class QLabel;
class QPushButton;
class QToolButton;

// What the code screen shows, in its centred card: the back arrow (narrow
// windows), title, the number the code went to, the code cells, the countdown
// or "Resend OTP" at the right, "Submit" and the expiry notice. It holds no
// state of its own: the screen tells it what to show and listens to its controls.
class OtpCard : public QWidget {
  Q_OBJECT
 public:
  OtpCard(const QString& phoneNumber, int codeLength, QWidget* parent = nullptr);

  // Sizes for the window's width, colours and fonts for the theme in force.
  void applyLayout(const OtpLayout& layout);
  const OtpLayout& layout() const { return m_layout; }
  // Where the card's background stands, inside the margin its shadow takes.
  QRect cardRect() const;

  void showCountdown(bool shown, const QString& text);
  // "Resend OTP", or its progress ring while a new code is requested.
  void showResendButton(bool shown, bool busy);
  // "Submit", greyed out when not available, its label replaced by a ring while loading.
  void showSubmit(bool available, bool loading);
  void showExpiryNotice(bool shown);

  CodeField* codeField() const { return m_code; }
  QToolButton* backButton() const { return m_back; }
  QLabel* titleLabel() const { return m_title; }
  QLabel* sentToLabel() const { return m_sentTo; }
  QLabel* countdownLabel() const { return m_countdown; }
  QPushButton* resendButton() const { return m_resend; }
  ProgressRing* resendRing() const { return m_resendRing; }
  QPushButton* submitButton() const { return m_submit; }
  ProgressRing* submitRing() const { return m_submitRing; }
  QLabel* expiryNotice() const { return m_expired; }

 signals:
  void backPressed();
  void resendPressed();
  void submitPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyLooks();
  // The ring in the theme's progress colour; made again when the theme changes it.
  void followProgressColour();

  OtpLayout m_layout;
  int m_shadowMargin = 0;
  QToolButton* m_back;
  QLabel* m_title;
  QLabel* m_sentTo;
  CodeField* m_code;
  QLabel* m_countdown;
  QPushButton* m_resend;
  ProgressRing* m_resendRing = nullptr;
  QPushButton* m_submit;
  ProgressRing* m_submitRing;
  QLabel* m_expired;
};
