#pragma once

#include <QVariant>
#include <QWidget>

// A dialog of the sign-in screens: its content on the theme's dialog colour
// with rounded corners, closed with a result through the navigator showing it.
class RoundedDialog : public QWidget {
  Q_OBJECT
 protected:
  explicit RoundedDialog(double cornerRadius, QWidget* parent = nullptr);

  // Closes the dialog; whoever awaits it receives `result`.
  void closeWith(const QVariant& result);

  void paintEvent(QPaintEvent* event) override;

 private:
  double m_cornerRadius;
};
