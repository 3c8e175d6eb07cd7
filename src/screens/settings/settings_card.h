#pragma once

#include <QColor>
#include <QWidget>

// A rounded card of the settings screens, on the theme's surface colour unless
// given a colour of its own, with an optional outline.
class SettingsCard : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsCard(double radius = 12, QWidget* parent = nullptr);

  // An invalid colour returns to the theme's surface colour.
  void setBackground(const QColor& colour);
  void setOutline(const QColor& colour, double width);
  void setRadius(double radius);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double m_radius;
  QColor m_background;
  QColor m_outline;
  double m_outlineWidth = 0;
};
