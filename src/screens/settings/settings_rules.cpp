/*
 * Turns the window width, the font scale and the profile's fields into the sizes and texts that
 * the settings pages show, without touching a widget or keeping state.
 */
#include "settings/settings_rules.h"

#include <cmath>

#include "config/app_config.h"
#include "records/profile_model.h"

namespace settings_rules {

double widthFactor(int windowWidth) {
  if (windowWidth < 360) return 0.9;
  if (windowWidth < 600) return 1.0;
  if (windowWidth < 1024) return 1.05;
  return 1.1;
}

double avatarDiameter(int windowWidth, double fontScale) {
  const double radius = windowWidth >= 600 ? 40.25 : 35;
  // At 600 wide and a font scale of 1.2 this is 2 × 40.25 × 1.2 = 96.6.
  return 2 * radius * fontScale;
}

QString headerName(const profileModel& profile) {
  // Trimming removes the joining blank when one of the two names is missing.
  const QString name =
      (profile.firstName.value_or(QString()) + QLatin1Char(' ') + profile.lastName.value_or(QString())).trimmed();
  return name.isEmpty() ? QStringLiteral("User") : name;
}

QString headerAbout(const profileModel& profile) { return profile.about.value_or(QStringLiteral("What's happening?")); }

std::optional<QString> headerPicture(const profileModel& profile) {
  const QString path = profile.profileImage.value_or(QString());
  if (path.isEmpty() || path == QLatin1String("null")) return std::nullopt;
  return config::backendBaseUrl() + path;
}

// 1.15 has no exact binary form, so the product is 114.99999999999999 and loses its fraction.
int fontPercent(double fontScale) { return static_cast<int>(std::trunc(fontScale * 100)); }

}  // namespace settings_rules
