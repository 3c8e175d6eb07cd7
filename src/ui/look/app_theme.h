#pragma once

#include <array>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "look/shadow_spec.h"

// One of the two looks of the application, as colours by role plus the Qt form
// the root installs (a palette and an application style sheet). Font sizes never
// appear in the style sheet: they come from AppTextStyles and RootAppearance.
// Plain data: nothing here touches a widget.
struct ThemeData {
  bool dark = false;
  QString fontFamily;

  QColor primary, onPrimary, secondary, onSecondary, error, onError;
  QColor surface, onSurface, background;
  QColor bodyText;  // the text theme's own colour (body large)

  QColor appBarBackground, appBarForeground;
  QColor inputFill, inputBorder, inputFocusedBorder, inputLabel, inputHint;
  QColor buttonBackground, buttonForeground;
  QColor textButton, icon, progress, progressTrack;
  QColor listBackground, listIcon, listTitle, listSubtitle;
  QColor menuBackground, menuText;
  QColor dialogBackground;
  QColor snackBarBackground, snackBarText;
  int snackBarRadius = 4;
  QColor divider;
  QColor floatingButton, floatingButtonIcon;
  QColor bottomNavigationBackground, bottomNavigationSelected, bottomNavigationUnselected;
  QColor splash, highlight, hover, iconButtonHover, iconButtonPressed;
  QColor shadow;
  // Stock controls: secondary text, a check box's unticked outline, scroll bar handles.
  QColor secondaryText, controlOutline, scrollHandle, scrollHandleHover;

  // The theme's typeface at `pixelSize` (rounded to whole pixels, at least 1).
  QFont font(double pixelSize, int weight = QFont::Normal) const;
  QPalette palette() const;
  QString styleSheet() const;
};

// The two themes and the colours screens ask for by role. "Dark" is the
// brightness the root applied last (AppearanceState).
class AppTheme {
 public:
  AppTheme() = delete;

  static ThemeData lightTheme();
  static ThemeData darkTheme();
  // The theme of the brightness the root applies now.
  static ThemeData current();

  static QColor getTextColor(bool isPrimary = true);
  static QColor getBackgroundColor(bool isSurface = false);
  static QColor backgroundColor(bool isDark);
  // Blue at 30 % when true, else a pale green; screens pass a selection or a dark flag.
  static QColor chipBgColor(bool selected);
  static ShadowSpec getLightShadow();

  // The avatar colour of `key`: blue for an empty key, else the palette entry
  // chosen by a hash that is the same in every run.
  static QColor getRandomColor(const QString& key);
  static const std::array<QColor, 7>& randomColors();
  // 32-bit FNV-1a over the UTF-16 code units of `text` (a unit is folded in whole).
  static quint32 stableHash(const QString& text);

  static QColor splashColor();
  static QColor hoverColor();
  static QColor imageIconColor();
  static QColor pdfIconColor();

  // Colours of the toolkit's standard swatches that the screens name.
  static QColor blue() { return QColor::fromRgba(0xFF2196F3); }
  static QColor grey() { return QColor::fromRgba(0xFF9E9E9E); }
  static QColor orange() { return QColor::fromRgba(0xFFFF9800); }
  static QColor green() { return QColor::fromRgba(0xFF4CAF50); }
  // `color` with its alpha set to `opacity` (0 to 1) of full, rounded like the toolkit does.
  static QColor withOpacity(const QColor& color, double opacity);
};

// A computed text size as whole pixels: at least 1, and at most a size no
// screen shows, so no scale can overflow the rounding.
int wholePixelSize(double pixelSize);
