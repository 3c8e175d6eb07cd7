#pragma once

#include <QColor>
#include <QVariant>
#include <QWidget>

// A sheet along the bottom of the navigator's dialog layer, which it fills: a
// panel with rounded upper corners and a small drag handle. A press beside
// the panel (or Esc, through the navigator) closes it without a result.
// Subclasses fill panel() and say how the panel looks.
class BottomSheet : public QWidget {
  Q_OBJECT
 public:
  explicit BottomSheet(double cornerRadius, QWidget* parent = nullptr);

  QWidget* panel() const { return m_panel; }
  QRect panelRect() const { return m_panel->geometry(); }
  // As large as the dialog layer allows.
  QSize sizeHint() const override;

 protected:
  // The panel's height: its content's by default.
  virtual int panelHeight() const;
  virtual QColor panelColour() const = 0;
  virtual QColor handleColour() const = 0;
  // Closes the sheet, handing `result` to whoever awaits it.
  void closeWith(const QVariant& result);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* m_panel;
  double m_radius;
};
