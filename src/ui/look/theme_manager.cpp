#include "look/theme_manager.h"

#include <algorithm>

#include <QPointer>

#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/async.h"

namespace {
const QString& kThemeKey = preference_keys::appTheme;
const QString& kFontScaleKey = preference_keys::fontScale;
}  // namespace

ThemeManager& ThemeManager::instance() {
  static auto* manager = new ThemeManager;  // lives until the process ends
  return *manager;
}

ThemeManager::ThemeManager() { startDetached(loadPreferences(), QStringLiteral("loading the appearance settings")); }

QCoro::Task<> ThemeManager::loadPreferences() {
  // Before start-up has opened the store the defaults stand.
  PreferenceStore* store = preferences;
  if (!store) co_return;
  m_themeMode = store->getString(kThemeKey) == QStringLiteral("dark") ? ThemeMode::dark : ThemeMode::light;
  // A stored scale is held to the range the setter allows: a file edited by
  // hand (50, say) would otherwise make every text unusable, with no way to
  // reach the setting that mends it.
  m_fontScale = std::clamp(store->getDouble(kFontScaleKey).value_or(1.0), minimumFontScale, maximumFontScale);
  emit changed();
}

QCoro::Task<> ThemeManager::toggleTheme() {
  QPointer<ThemeManager> self(this);
  m_themeMode = isDark() ? ThemeMode::light : ThemeMode::dark;
  co_await saveThemePreference();
  if (self) emit changed();
}

QCoro::Task<> ThemeManager::setFontScale(double scale) {
  QPointer<ThemeManager> self(this);
  m_fontScale = std::clamp(scale, minimumFontScale, maximumFontScale);
  co_await saveFontScalePreference();
  if (self) emit changed();
}

// Stepping works on tenths: ×10, ±1, ÷10 lands on the double nearest each
// tenth, so the walk from 1.0 reaches 0.8 and 1.8 exactly.
QCoro::Task<> ThemeManager::increaseFontScale() {
  const double next = (m_fontScale * 10 + 1) / 10;
  if (next <= maximumFontScale) co_await setFontScale(next);
}

QCoro::Task<> ThemeManager::decreaseFontScale() {
  const double next = (m_fontScale * 10 - 1) / 10;
  if (next >= minimumFontScale) co_await setFontScale(next);
}

QCoro::Task<> ThemeManager::resetToDefaults() {
  QPointer<ThemeManager> self(this);
  m_themeMode = ThemeMode::light;
  m_fontScale = 1.0;
  if (PreferenceStore* store = preferences) {
    store->remove(kThemeKey);
    store->remove(kFontScaleKey);
  }
  if (self) emit changed();
  co_return;
}

QCoro::Task<> ThemeManager::saveThemePreference() {
  const QString value = isDark() ? QStringLiteral("dark") : QStringLiteral("light");
  if (PreferenceStore* store = preferences) store->setString(kThemeKey, value);
  co_return;
}

QCoro::Task<> ThemeManager::saveFontScalePreference() {
  const double value = m_fontScale;
  if (PreferenceStore* store = preferences) store->setDouble(kFontScaleKey, value);
  co_return;
}
