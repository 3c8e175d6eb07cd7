#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out left to right, wrapping onto further lines, as tall as
// its lines need for the width it is given. As a layout it places them again
// whenever one is added, removed, shown or hidden, or changes its size.
class ChipFlow : public QLayout {
 public:
  explicit ChipFlow(int spacing, QWidget* parent = nullptr);
  ~ChipFlow() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(m_items.size()); }
  QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
  QLayoutItem* takeAt(int index) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in `area` (only when `place`); returns the height taken.
  int arrange(const QRect& area, bool place) const;

  QList<QLayoutItem*> m_items;
};
