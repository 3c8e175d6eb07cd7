#pragma once

#include <QWidget>

// Lays its child widgets out left to right, wrapping onto further lines, as
// tall as its lines need for the width it is given.
class ChipFlow : public QWidget {
  Q_OBJECT
 public:
  explicit ChipFlow(int spacing, QWidget* parent = nullptr);
  void setSpacing(int spacing);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  // Places the children in `width` (only when `place`); returns the height taken.
  int arrange(int width, bool place) const;

  int m_spacing;
};
