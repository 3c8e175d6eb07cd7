/*
 * Turns a base size, a weight and a colour into a finished TextStyle. The named styles go through
 * scaledStyle, which applies the window's width factor, and then styleAt, which applies the text
 * scale and builds the font; text enters at styleAt and so skips the width. A style is a snapshot
 * of the window and theme at the time of the call, and follow keeps a widget current by building
 * it anew.
 */
#include "look/app_text_styles.h"

#include <QWidget>

#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"

namespace {

TextStyle styleAt(double size, int weight, const QColor& color) {
  const ThemeData theme = AppTheme::current();
  TextStyle style;
  style.pixelSize = size * AppearanceState::textScale();
  // The font gets whole pixels while pixelSize keeps the fraction: 15 in a window 1100 wide is
  // 18.75 at a text scale of 1, and the font takes 19.
  style.font = theme.font(style.pixelSize, weight);
  style.color = color.isValid() ? color : theme.bodyText;
  return style;
}

TextStyle scaledStyle(const QWidget* context, double size, int weight, const QColor& color) {
  return styleAt(AppTextStyles::scale(context, size), weight, color);
}

TextStyle withLetterSpacing(TextStyle style, qreal spacing) {
  // Absolute spacing is in pixels and is set after scaling, so the 2 given by the header styles
  // stays 2 at every window width.
  style.font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  return style;
}

}  // namespace

double AppTextStyles::widthFactor(int windowWidth) {
  if (windowWidth >= 1024) return 1.25;
  if (windowWidth >= 600) return 1.05;
  return 1.0;
}

double AppTextStyles::scale(const QWidget* context, double size) {
  return size * widthFactor(context ? context->window()->width() : 0);
}

TextStyle AppTextStyles::linkText(const QWidget* context) {
  TextStyle style = scaledStyle(context, 11, QFont::Bold, AppTheme::current().primary);
  style.font.setUnderline(true);
  return style;
}

TextStyle AppTextStyles::bodyText(const QWidget* context, int weight) {
  return scaledStyle(context, 15, weight, AppTheme::current().bodyText);
}

TextStyle AppTextStyles::boxText(const QWidget* context) {
  return scaledStyle(context, 15, QFont::Bold, QColor(Qt::white));
}

TextStyle AppTextStyles::redText(const QWidget* context) {
  return scaledStyle(context, 11, QFont::Bold, noticeColour(NoticeKind::Failure));
}

TextStyle AppTextStyles::SummaryFillterBox(const QWidget* context) {
  return scaledStyle(context, 16, QFont::Bold, AppTheme::getTextColor(true));
}

TextStyle AppTextStyles::webheadertop(const QWidget* context) {
  return withLetterSpacing(scaledStyle(context, 34, QFont::Bold, AppTheme::current().primary), 2);
}

TextStyle AppTextStyles::headertop(const QWidget* context) {
  return withLetterSpacing(scaledStyle(context, 32, QFont::Bold, AppTheme::current().primary), 2);
}

TextStyle AppTextStyles::headerText(const QWidget* context) {
  return scaledStyle(context, 11, QFont::Bold, AppTheme::current().onSurface);
}

TextStyle AppTextStyles::tableData(const QWidget* context) {
  return scaledStyle(context, 11, QFont::Normal, AppTheme::current().bodyText);
}

TextStyle AppTextStyles::titleText(const QWidget* context) {
  return scaledStyle(context, 16, QFont::Bold, AppTheme::current().onSurface);
}

TextStyle AppTextStyles::bottomData(const QWidget* context) {
  return scaledStyle(context, 15, QFont::Bold, AppTheme::orange());
}

TextStyle AppTextStyles::text(double size, int weight, const QColor& color) { return styleAt(size, weight, color); }

void AppTextStyles::apply(QWidget* target, const TextStyle& style) {
  target->setFont(style.font);
  // Starting from the widget's own palette keeps its other roles. Without a colour group, setColor
  // fills the disabled group too, so the theme's dimmed text is replaced there as well.
  QPalette palette = target->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, style.color);
  target->setPalette(palette);
}

void AppTextStyles::follow(QWidget* target, std::function<TextStyle(const QWidget*)> style) {
  // The style function runs afresh each time, since a stored TextStyle would keep the old colour
  // and size.
  AppearanceWatch::attach(target, [target, style = std::move(style)] { apply(target, style(target)); });
}
