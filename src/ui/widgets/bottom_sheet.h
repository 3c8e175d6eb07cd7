#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

// A panel along the bottom edge of the navigator's dialog layer, with rounded
// top corners and a drag handle. The sheet fills the layer; a press beside
// the panel (or Esc) closes it without a result. Subclasses put their content
// into panel() and close with their choice. The panel is `panelHeight` high,
// or as high as its layout asks for when that is more (0: always as its layout
// asks), so texts that grow with the font scale keep their room.
class BottomSheet : public QWidget {
  Q_OBJECT
 public:
  QRect panelRect() const;
  QSize sizeHint() const override;

 protected:
  BottomSheet(int panelHeight, QColor lightColour, QColor darkColour, QWidget* parent = nullptr);

  QWidget* panel() const { return m_panel; }
  // The radius of the panel's top corners (20 unless set).
  void setCornerRadius(double radius);
  // Closes the sheet; whoever awaits it receives `result`.
  void closeWith(const QVariant& result);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placePanel();

  QWidget* m_panel;
  int m_panelHeight;
  double m_cornerRadius = 20;
  QColor m_lightColour;
  QColor m_darkColour;
};
