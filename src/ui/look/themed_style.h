#pragma once

#include <QProxyStyle>

#include "look/app_theme.h"

// Fusion with the pieces it draws in fixed colours replaced by the theme's:
// check box indicators, focus rings and the arrow icons (the toolkit's own are
// green pictures, seen in the calendar's month buttons). RootAppearance
// installs one and hands it each theme it applies.
class ThemedStyle : public QProxyStyle {
  Q_OBJECT
 public:
  explicit ThemedStyle(const ThemeData& theme);

  void setTheme(const ThemeData& theme);
  const ThemeData& theme() const { return m_theme; }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  void drawCheckBox(const QStyleOption* option, QPainter* painter) const;
  void drawFocusRing(const QStyleOption* option, QPainter* painter) const;

  ThemeData m_theme;
};
