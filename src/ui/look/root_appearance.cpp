#include "look/root_appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "look/app_text_styles.h"
#include "look/app_theme.h"

RootAppearance& RootAppearance::instance() {
  static auto* appearance = new RootAppearance;  // lives until the process ends
  return *appearance;
}

void RootAppearance::apply(bool dark, double textScale) {
  if (m_applied && dark == m_dark && textScale == m_textScale) return;
  m_applied = true;
  m_dark = dark;
  m_textScale = textScale;
  installTheme();
  emit changed();
}

void RootAppearance::installTheme() const {
  // Fusion draws from the palette alone, so both themes look the same on every platform.
  if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  const ThemeData theme = m_dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
  QApplication::setPalette(theme.palette());
  qApp->setStyleSheet(theme.styleSheet());
  // Default fonts of text that no shared style sizes: body text, raised and text buttons.
  QApplication::setFont(AppTextStyles::text(14).font);
  QApplication::setFont(AppTextStyles::text(16, QFont::DemiBold).font, "QPushButton");
  QApplication::setFont(AppTextStyles::text(14, QFont::DemiBold).font, "TextButton");
}
