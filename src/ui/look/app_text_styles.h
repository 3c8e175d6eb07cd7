#pragma once

#include <functional>

#include <QColor>
#include <QFont>

class QWidget;

// A text look: the font (family, weight, decoration and the final pixel size)
// and the colour to draw it in.
struct TextStyle {
  QFont font;
  QColor color;
  // The exact final size; the font carries it rounded to whole pixels.
  double pixelSize = 0;
};

// The shared text styles. Every size is given before scaling and ends up as
// base × the window's width factor × the root's font scale; `context` is any
// widget of the window whose width counts (none counts as a narrow window).
class AppTextStyles {
 public:
  AppTextStyles() = delete;

  // 1 below 600, 1.05 from 600, 1.25 from 1024 device-independent pixels.
  static double widthFactor(int windowWidth);
  // `size` for the width of `context`'s window (the font scale not included).
  static double scale(const QWidget* context, double size);

  static TextStyle linkText(const QWidget* context);
  static TextStyle bodyText(const QWidget* context, int weight = QFont::Normal);
  static TextStyle boxText(const QWidget* context);
  static TextStyle redText(const QWidget* context);
  static TextStyle SummaryFillterBox(const QWidget* context);
  static TextStyle webheadertop(const QWidget* context);
  static TextStyle headertop(const QWidget* context);
  static TextStyle headerText(const QWidget* context);
  static TextStyle tableData(const QWidget* context);
  static TextStyle titleText(const QWidget* context);
  static TextStyle bottomData(const QWidget* context);

  // Text of a fixed size that does not grow with the window, only with the
  // font scale (sizes a screen gives its own texts); no colour means the
  // theme's text colour.
  static TextStyle text(double size, int weight = QFont::Normal, const QColor& color = {});

  // Gives `target` the style's font and, through its palette, its colour
  // (widgets that the theme's style sheet colours, such as buttons and inputs,
  // keep the sheet's colour).
  static void apply(QWidget* target, const TextStyle& style);
  // Applies `style(target)` now and again whenever the theme, the font scale
  // or the width of `target`'s window changes.
  static void follow(QWidget* target, std::function<TextStyle(const QWidget*)> style);
};
