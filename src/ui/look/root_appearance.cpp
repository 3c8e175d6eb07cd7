#include "look/root_appearance.h"

#include <QApplication>

#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/control_names.h"
#include "look/themed_style.h"

RootAppearance& RootAppearance::instance() {
  static auto* appearance = new RootAppearance;  // lives until the process ends
  return *appearance;
}

void RootAppearance::apply(bool dark, double textScale) {
  if (m_applied && dark == isDark() && textScale == this->textScale()) return;
  m_applied = true;
  AppearanceState::set(dark, textScale);
  installTheme();
  emit changed();
}

bool RootAppearance::isDark() const { return AppearanceState::isDark(); }

double RootAppearance::textScale() const { return AppearanceState::textScale(); }

void RootAppearance::installTheme() {
  const ThemeData theme = AppearanceState::isDark() ? AppTheme::darkTheme() : AppTheme::lightTheme();
  // Fusion draws from the palette alone, so both themes look the same on every
  // platform; the themed proxy over it draws the few parts Fusion colours itself.
  if (m_style) {
    m_style->setTheme(theme);
  } else {
    m_style = new ThemedStyle(theme);
    QApplication::setStyle(m_style);
    ControlNames::install();
  }
  QApplication::setPalette(theme.palette());
  qApp->setStyleSheet(theme.styleSheet());
  // Default fonts of text that no shared style sizes: body text, raised and text buttons.
  const double scale = AppearanceState::textScale();
  QApplication::setFont(theme.font(14 * scale));
  QApplication::setFont(theme.font(16 * scale, QFont::DemiBold), "QPushButton");
  QApplication::setFont(theme.font(14 * scale, QFont::DemiBold), "TextButton");
}
