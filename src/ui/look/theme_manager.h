#pragma once

#include <qcoro/qcorotask.h>
#include <QObject>

// The user's two appearance settings: light or dark theme, and the font scale
// by which all text is multiplied. Both are loaded from the preference store
// ("app_theme", "font_scale") and every change is stored at once; the
// application root listens to changed() and applies them to every window.
class ThemeManager : public QObject {
  Q_OBJECT
 public:
  enum class ThemeMode { light, dark };

  static constexpr double minimumFontScale = 0.8;
  static constexpr double maximumFontScale = 1.8;

  // The process-wide manager the root reads, created on first use.
  static ThemeManager& instance();

  // Light at 1.0 until the stored values have been read, which starts at once
  // and finishes when the store answers.
  ThemeManager();

  ThemeMode themeMode() const { return m_themeMode; }
  bool isDark() const { return m_themeMode == ThemeMode::dark; }
  double fontScale() const { return m_fontScale; }

  // Each operation changes the fields at once, stores them and then notifies.
  QCoro::Task<> toggleTheme();
  // Clamps `scale` to 0.8 to 1.8.
  QCoro::Task<> setFontScale(double scale);
  // One tenth up or down; a step that would leave 0.8 to 1.8 changes nothing.
  QCoro::Task<> increaseFontScale();
  QCoro::Task<> decreaseFontScale();
  // Light at 1.0, and both stored values removed.
  QCoro::Task<> resetToDefaults();

 signals:
  void changed();

 private:
  QCoro::Task<> loadPreferences();
  QCoro::Task<> saveThemePreference();
  QCoro::Task<> saveFontScalePreference();

  ThemeMode m_themeMode = ThemeMode::light;
  double m_fontScale = 1.0;
};
