/*
 * Shows a round button that toggles the theme when clicked. It stores no theme state: painting
 * asks the shared theme objects for the colours, the symbol and the text scale each time, so a
 * change only has to trigger a repaint.
 */
#include "auth/auth_theme_switch.h"

#include <QPainter>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "support/async.h"
#include "widgets/keyboard_focus.h"

namespace {
constexpr int kDiameter = 56;
constexpr double kSwitchIconSize = 24;
}  // namespace

ThemeSwitch::ThemeSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  focusFromKeyboardOnly(this);
  setToolTip(QStringLiteral("Switch theme"));
  // The toggle is a coroutine that is started and not awaited, and the lambda captures nothing of
  // the button.
  connect(this, &QAbstractButton::clicked, this,
          [] { startDetached(ThemeManager::instance().toggleTheme(), QStringLiteral("toggleTheme")); });
  connect(&ThemeManager::instance(), &ThemeManager::changed, this, qOverload<>(&QWidget::update));
  AppearanceWatch::attach(this, [this] { update(); });
}

QString ThemeSwitch::symbol() const {
  // The symbol shows the theme a click leads to, not the current one.
  return ThemeManager::instance().isDark() ? QStringLiteral("light_mode") : QStringLiteral("dark_mode");
}

QSize ThemeSwitch::sizeHint() const { return {kDiameter, kDiameter}; }

void ThemeSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // In the 56 × 56 button this leaves a 52 × 52 disc from y = 1 to 53; its shadow, 2 lower, ends
  // at 55 and so is not clipped.
  const QRectF disc = QRectF(rect()).adjusted(2, 1, -2, -3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(AppTheme::current().shadow);
  painter.drawEllipse(disc.translated(0, 2));
  QColor fill = AppTheme::current().primary;
  if (isDown()) fill = fill.darker(115);
  painter.setBrush(fill);
  painter.drawEllipse(disc);
  // The icon follows the text scale while the disc keeps its size.
  const double iconSize = AppTextStyles::scale(this, kSwitchIconSize) * RootAppearance::instance().textScale();
  AppIcon::paint(painter, disc, symbol(), Qt::white, iconSize);
}
