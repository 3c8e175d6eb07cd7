/*
 * Builds the light and dark themes as plain values and turns a theme into the palette, style sheet
 * and fonts that Qt takes. Each theme starts from commonTheme and then sets the fields that
 * differ, and current picks one by the brightness held in AppearanceState. The helpers on AppTheme
 * answer for single colours: some follow that brightness, others are the same in both themes.
 * Nothing is cached between calls apart from the avatar colours, so a ThemeData already handed out
 * does not change when the brightness does.
 */
#include "look/app_theme.h"

#include <cmath>

#include "look/appearance_state.h"

namespace {

// The value reads 0xAARRGGBB. fromRgba keeps the alpha byte, which the QColor constructor taking a
// QRgb ignores.
QColor argb(quint32 value) { return QColor::fromRgba(value); }

const QColor kWhite = argb(0xFFFFFFFF);
const QColor kBlack = argb(0xFF000000);
const QColor kBlue = argb(0xFF2196F3);
const QColor kGreen = argb(0xFF25D366);

// Alpha is written from 0 to 255 like the other channels, so black at 0.87 becomes
// rgba(0,0,0,222).
QString css(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Fields both themes share; each theme then sets what differs.
ThemeData commonTheme() {
  // A colour needs a value here or in both themes. One left unset stays an invalid QColor, which
  // css would write as opaque black.
  ThemeData theme;
  theme.primary = kBlue;
  theme.onPrimary = kWhite;
  theme.secondary = argb(0xFF34B7F1);
  theme.appBarForeground = kWhite;
  theme.inputFocusedBorder = kBlue;
  theme.inputHint = AppTheme::grey();
  theme.buttonBackground = kBlue;
  theme.buttonForeground = kWhite;
  theme.snackBarText = kWhite;
  theme.floatingButtonIcon = kWhite;
  theme.bottomNavigationUnselected = AppTheme::grey();
  theme.highlight = AppTheme::withOpacity(AppTheme::grey(), 0.20);
  theme.hover = AppTheme::withOpacity(AppTheme::grey(), 0.20);
  theme.iconButtonHover = AppTheme::withOpacity(AppTheme::grey(), 0.20);
  theme.iconButtonPressed = AppTheme::withOpacity(AppTheme::grey(), 0.25);
  theme.scrollHandle = AppTheme::withOpacity(AppTheme::grey(), 0.50);
  theme.scrollHandleHover = AppTheme::grey();
  return theme;
}

}  // namespace

ThemeData AppTheme::lightTheme() {
  ThemeData theme = commonTheme();
  theme.dark = false;
  // Named, not looked up among the installed families: that lookup reads the
  // whole font database on the way to the first frame, and a machine without
  // the typeface gets the system's nearest match from the font matcher anyway.
  theme.fontFamily = QStringLiteral("Lato");
  theme.onSecondary = kWhite;
  theme.error = argb(0xFFF44336);
  theme.onError = kWhite;
  theme.surface = kWhite;
  theme.onSurface = kBlack;
  theme.background = kWhite;
  theme.bodyText = withOpacity(kBlack, 0.87);
  theme.appBarBackground = kBlue;
  theme.inputFill = kWhite;
  theme.inputBorder = argb(0xFFE0E0E0);
  theme.inputLabel = withOpacity(kBlack, 0.87);
  theme.textButton = kBlue;
  theme.icon = kBlue;
  theme.progress = kBlue;
  theme.progressTrack = withOpacity(kBlue, 0.24);
  theme.listBackground = kWhite;
  theme.listIcon = kBlue;
  theme.listTitle = withOpacity(kBlack, 0.87);
  theme.listSubtitle = argb(0xFF616161);
  theme.menuBackground = kWhite;
  theme.menuText = withOpacity(kBlack, 0.87);
  theme.dialogBackground = kWhite;
  theme.snackBarBackground = argb(0xFFF44336);
  // The dark theme leaves this at the struct's default of 4.
  theme.snackBarRadius = 10;
  theme.divider = argb(0xFFEEEEEE);
  theme.floatingButton = kBlue;
  theme.bottomNavigationBackground = kWhite;
  theme.bottomNavigationSelected = kBlue;
  theme.splash = withOpacity(grey(), 0.30);
  theme.shadow = withOpacity(kBlack, 0.10);
  theme.secondaryText = argb(0xFF757575);
  theme.controlOutline = withOpacity(kBlack, 0.54);
  return theme;
}

ThemeData AppTheme::darkTheme() {
  // The primary colour, filled buttons and focused input border stay blue from commonTheme; the
  // text buttons, icons, progress, floating button and selected navigation entry turn green below.
  ThemeData theme = commonTheme();
  theme.dark = true;
  theme.fontFamily = QStringLiteral("Roboto");
  theme.onSecondary = kBlack;
  theme.error = argb(0xFFCF6679);
  theme.onError = kBlack;
  theme.surface = argb(0xFF1E1E1E);
  theme.onSurface = kWhite;
  theme.background = argb(0xFF121212);
  theme.bodyText = kWhite;
  theme.appBarBackground = argb(0xFF1F1F1F);
  theme.inputFill = argb(0xFF2D2D2D);
  theme.inputBorder = argb(0xFF616161);
  theme.inputLabel = withOpacity(kWhite, 0.70);
  theme.textButton = kGreen;
  theme.icon = kGreen;
  theme.progress = kGreen;
  theme.progressTrack = argb(0xFF424242);
  theme.listBackground = argb(0xFF1E1E1E);
  theme.listIcon = kGreen;
  theme.listTitle = kWhite;
  theme.listSubtitle = withOpacity(kWhite, 0.70);
  theme.menuBackground = argb(0xFF2D2D2D);
  theme.menuText = withOpacity(kWhite, 0.70);
  theme.dialogBackground = argb(0xFF2D2D2D);
  theme.snackBarBackground = argb(0xFFCF6679);
  theme.divider = argb(0xFF424242);
  theme.floatingButton = kGreen;
  theme.bottomNavigationBackground = argb(0xFF1F1F1F);
  theme.bottomNavigationSelected = kGreen;
  theme.splash = withOpacity(grey(), 0.15);
  theme.shadow = withOpacity(kBlack, 0.30);
  theme.secondaryText = argb(0xFFB0B0B0);
  theme.controlOutline = withOpacity(kWhite, 0.70);
  return theme;
}

// Builds a complete theme on every call, so code that needs several fields does better to keep one
// local copy, as styleAt does. A copy held for longer goes stale once the brightness changes.
ThemeData AppTheme::current() { return AppearanceState::isDark() ? darkTheme() : lightTheme(); }

QPalette ThemeData::palette() const {
  QPalette palette;
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::WindowText, bodyText);
  palette.setColor(QPalette::Base, surface);
  // The same as Base, so views with alternating rows show no stripes from the palette.
  palette.setColor(QPalette::AlternateBase, surface);
  palette.setColor(QPalette::Text, bodyText);
  palette.setColor(QPalette::Button, surface);
  palette.setColor(QPalette::ButtonText, bodyText);
  palette.setColor(QPalette::BrightText, kWhite);
  palette.setColor(QPalette::Highlight, primary);
  palette.setColor(QPalette::HighlightedText, onPrimary);
  palette.setColor(QPalette::Link, primary);
  palette.setColor(QPalette::LinkVisited, primary);
  palette.setColor(QPalette::PlaceholderText, inputHint);
  palette.setColor(QPalette::ToolTipBase, argb(0xFF616161));
  palette.setColor(QPalette::ToolTipText, kWhite);
  // White cannot get lighter and stays white in the light theme; the dark surface goes from
  // #1E1E1E to #242424.
  palette.setColor(QPalette::Light, surface.lighter(120));
  palette.setColor(QPalette::Midlight, divider);
  palette.setColor(QPalette::Mid, divider.darker(130));
  palette.setColor(QPalette::Dark, divider.darker(160));
  palette.setColor(QPalette::Shadow, shadow);
  // This has to follow the calls above: setColor without a group fills every group and would
  // overwrite the disabled text. An opacity of 0.38 gives an alpha of 97.
  const QColor disabledText = AppTheme::withOpacity(dark ? kWhite : kBlack, 0.38);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, disabledText);
  return palette;
}

// The heights are tied to the radius of 25, which needs a box 50 high. An input has 28 plus 20 of
// padding plus 2 of border, and a button has 26 plus 24 of padding. Lowering a padding or a least
// height means lowering the radius as well.
QString ThemeData::styleSheet() const {
  const QString disabledText = css(AppTheme::withOpacity(dark ? kWhite : kBlack, 0.38));
  const QString disabledFill = css(AppTheme::withOpacity(dark ? kWhite : kBlack, 0.12));
  // Each arg call fills the lowest markers still left: the first takes %1 to %9, the second %10 to
  // %18, the third %19 to %27 and the last %28. Removing every use of one number would therefore
  // shift all the colours after it. The colours contain no percent sign, so a later call cannot
  // mistake one for a marker.
  return QStringLiteral(
             // Qt drops a corner radius larger than half the height: the least heights keep 25 possible.
             "QLineEdit, QTextEdit, QPlainTextEdit { background-color: %1; color: %2; border: 1px solid %3;"
             " border-radius: 25px; padding: 10px 16px; min-height: 28px; selection-background-color: %4; }\n"
             "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { border: 1px solid %5; }\n"
             "QPushButton { background-color: %6; color: %7; border: none; border-radius: 25px;"
             " padding: 12px 24px; min-height: 26px; }\n"
             "QPushButton:hover { background-color: %8; }\n"
             "QPushButton:pressed { background-color: %9; }\n"
             "QPushButton:disabled { background-color: %10; color: %11; }\n"
             "QPushButton[flat=\"true\"] { background-color: transparent; color: %12; border-radius: 4px;"
             " padding: 8px 12px; min-height: 20px; }\n"
             "QPushButton[flat=\"true\"]:hover { background-color: %13; }\n"
             "QPushButton[flat=\"true\"]:pressed { background-color: %14; }\n"
             "QPushButton[flat=\"true\"]:disabled { background-color: transparent; color: %11; }\n"
             "QToolButton { background-color: transparent; border: none; border-radius: 4px; padding: 4px; }\n"
             "QToolButton:hover { background-color: %15; }\n"
             "QToolButton:pressed, QToolButton:focus { background-color: %16; }\n"
             "QProgressBar { background-color: %17; border: none; border-radius: 2px; text-align: center; }\n"
             "QProgressBar::chunk { background-color: %18; border-radius: 2px; }\n"
             "QListView, QTreeView { background-color: %19; color: %20; border: none; }\n"
             "QListView::item:hover, QTreeView::item:hover { background-color: %13; }\n"
             "QListView::item:selected, QTreeView::item:selected { background-color: %21; color: %20; }\n"
             "QMenu { background-color: %22; color: %23; border: 1px solid %24; padding: 4px 0px; }\n"
             "QMenu::item { padding: 8px 24px; }\n"
             "QMenu::item:selected { background-color: %13; }\n"
             "QMenu::separator { height: 1px; background-color: %24; }\n"
             // Thin scroll bars without step buttons, the handle in the theme's grey.
             "QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }\n"
             "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }\n"
             "QScrollBar::handle:vertical { background-color: %25; border-radius: 4px; min-height: 32px; }\n"
             "QScrollBar::handle:horizontal { background-color: %25; border-radius: 4px; min-width: 32px; }\n"
             "QScrollBar::handle:hover, QScrollBar::handle:pressed { background-color: %26; }\n"
             "QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none; width: 0px; height: 0px; }\n"
             "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
             // The calendar sits on a dialog: its bar, header and days take the dialog's colours
             // instead of the highlight bar and base cells the toolkit gives it.
             "QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %27; }\n"
             "QCalendarWidget QToolButton { color: %2; }\n"
             "QCalendarWidget QAbstractItemView { background-color: %27; alternate-background-color: %27; color: %2;"
             " selection-background-color: %4; selection-color: %28; outline: none; }\n"
             "QCalendarWidget QSpinBox { background-color: %1; color: %2; selection-background-color: %4; }\n")
      .arg(css(inputFill), css(bodyText), css(inputBorder), css(primary), css(inputFocusedBorder),
           css(buttonBackground), css(buttonForeground), css(buttonBackground.darker(110)),
           css(buttonBackground.darker(125)))
      .arg(disabledFill, disabledText, css(textButton), css(hover), css(splash), css(iconButtonHover),
           css(iconButtonPressed), css(progressTrack), css(progress))
      .arg(css(listBackground), css(listTitle), css(highlight), css(menuBackground), css(menuText), css(divider),
           css(scrollHandle), css(scrollHandleHover), css(dialogBackground))
      .arg(css(onPrimary));
}

QFont ThemeData::font(double pixelSize, int weight) const {
  QFont result(fontFamily);
  result.setPixelSize(wholePixelSize(pixelSize));
  // Weights are on Qt's own scale, where QFont::Normal is 400 and QFont::Bold is 700.
  result.setWeight(static_cast<QFont::Weight>(weight));
  return result;
}

QColor AppTheme::getTextColor(bool isPrimary) {
  const ThemeData theme = current();
  return isPrimary ? theme.bodyText : theme.secondaryText;
}

QColor AppTheme::getBackgroundColor(bool isSurface) {
  // In the light theme surface and background are both white, so isSurface matters only in the
  // dark one. The dark values repeat those in darkTheme and have to change with them.
  if (!AppearanceState::isDark()) return kWhite;
  return isSurface ? argb(0xFF1E1E1E) : argb(0xFF121212);
}

QColor AppTheme::backgroundColor(bool isDark) { return isDark ? argb(0xFF121212) : kWhite; }

// Neither colour looks at the current brightness.
QColor AppTheme::chipBgColor(bool selected) { return selected ? withOpacity(kBlue, 0.30) : argb(0xFFE8F5E9); }

ShadowSpec AppTheme::getLightShadow() {
  const bool dark = AppearanceState::isDark();
  // The opacities repeat the shadow field of the two themes, 0.30 for dark and 0.10 for light;
  // change them together.
  return ShadowSpec{withOpacity(kBlack, dark ? 0.30 : 0.10), QPointF(0, 2), 4};
}

const std::array<QColor, 7>& AppTheme::randomColors() {
  // Order and count are part of the result of getRandomColor: moving, adding or removing an entry
  // gives existing keys other colours.
  static const std::array<QColor, 7> colors = {argb(0xFF128C7E), argb(0xFF25D366), argb(0xFF34B7F1), argb(0xFFEB4335),
                                               argb(0xFFFBBC05), argb(0xFF8E44AD), argb(0xFF2C3E50)};
  return colors;
}

quint32 AppTheme::stableHash(const QString& text) {
  // The starting value and the multiplier are FNV-1a's standard 32-bit constants, and the
  // multiplication is meant to wrap modulo 2^32. Qt's qHash would not do here, as its seed
  // normally differs from run to run. Case counts, so "a" and "A" hash differently.
  quint32 hash = 2166136261u;
  for (QChar unit : text) {
    hash ^= unit.unicode();
    hash *= 16777619u;
  }
  return hash;
}

QColor AppTheme::getRandomColor(const QString& key) {
  if (key.isEmpty()) return kBlue;
  // The key "a" hashes to 3826002220, which leaves 5 when divided by 7, so it gets the sixth
  // entry, #8E44AD.
  return randomColors()[stableHash(key) % randomColors().size()];
}

// A fixed 0.25 in both themes, unlike the splash field of ThemeData, which is 0.30 in the light
// theme and 0.15 in the dark one.
QColor AppTheme::splashColor() { return withOpacity(grey(), 0.25); }
QColor AppTheme::hoverColor() { return withOpacity(grey(), 0.20); }
QColor AppTheme::imageIconColor() { return argb(0xFFE3F2FD); }
QColor AppTheme::pdfIconColor() { return argb(0xFFFFEBEE); }

QColor AppTheme::withOpacity(const QColor& color, double opacity) {
  QColor result = color;
  // Replaces the alpha and does not multiply it, so a colour that was already translucent loses
  // its former value. The opacity has to lie between 0 and 1; 0.87 gives 221.85 and is rounded to
  // 222.
  result.setAlpha(static_cast<int>(std::lround(opacity * 255)));
  return result;
}

int wholePixelSize(double pixelSize) {
  constexpr double kLargest = 4096;
  // Written as a negated comparison because every comparison with a NaN is false, so a NaN lands
  // here too. QFont refuses a pixel size of 0 or less, hence the floor of 1.
  if (!(pixelSize >= 1)) return 1;  // also a NaN
  // The cap comes before the rounding, so even an infinite size becomes 4096 and fits an int; 25.2
  // simply becomes 25.
  return qRound(std::min(pixelSize, kLargest));
}
