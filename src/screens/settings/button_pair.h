#pragma once

#include <QWidget>

class QBoxLayout;
class QPushButton;

// Two buttons of equal width side by side with a gap, while the row is wide
// enough for both whole labels; in a narrower row (a narrow window at a large
// font scale) one stands above the other, each as wide as the row.
class ButtonPair : public QWidget {
  Q_OBJECT
 public:
  ButtonPair(QPushButton* first, QPushButton* second, QWidget* parent = nullptr);

  void setSpacing(int pixels);
  bool isStacked() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange(int width);

  QPushButton* m_first;
  QPushButton* m_second;
  QBoxLayout* m_row;
};
