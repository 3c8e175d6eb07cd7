#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The question before leaving the code screen: a logout symbol in a light red
// circle, "Exit Verification?", why leaving costs the code, "Cancel" and a red
// "Exit". Whoever shows it closes it on `answered`: true for "Exit", false for
// "Cancel".
class OtpExitDialog : public QWidget {
  Q_OBJECT
 public:
  explicit OtpExitDialog(QWidget* parent = nullptr);

  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* exitButton() const { return m_exit; }
  QSize sizeHint() const override;

 signals:
  void answered(bool leave);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  QLabel* m_title;
  QLabel* m_message;
  QPushButton* m_cancel;
  QPushButton* m_exit;
};
