#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The success notice of a new code: a light green box near the top of the
// window with a check symbol, "OTP sent successfully" and a close symbol. In
// a window wider than 600 it stands at the right at its natural width,
// otherwise across the window. It goes after 4 s (on Clock) or when closed.
class OtpSentNotice : public QWidget {
  Q_OBJECT
 public:
  // Shows a notice over `window`, in place of one still shown there.
  static OtpSentNotice* show(QWidget* window);
  // The notice shown over `window`, or none.
  static OtpSentNotice* current(QWidget* window);

  static constexpr int kInset = 20;

  QToolButton* closeButton() const { return m_close; }
  void dismiss();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  explicit OtpSentNotice(QWidget* window);
  void place();

  QLabel* m_text;
  QToolButton* m_close;
};
