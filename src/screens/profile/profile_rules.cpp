/*
 * Works out what the own profile shows, as plain functions without state or widgets. The profile
 * is optional throughout: before it has loaded, its texts come out empty or as "Set About". rows()
 * gives the values as shown, and markFor() judges such a shown value, so it has to recognise the
 * placeholder.
 */
#include "profile/profile_rules.h"

#include <algorithm>

#include "config/app_config.h"

namespace profile_rules {
namespace {

const QString kSetAbout = QStringLiteral("Set About");

QString valueOf(const std::optional<profileModel>& profile, std::optional<QString> profileModel::*member) {
  return profile ? ((*profile).*member).value_or(QString()) : QString();
}

// Only an absent field is replaced; one that is present but empty stays empty.
QString orSetAbout(const std::optional<profileModel>& profile, std::optional<QString> profileModel::*member) {
  return profile && ((*profile).*member) ? *((*profile).*member) : kSetAbout;
}

}  // namespace

// 375 wide gives 1, 300 would give 0.8 and is raised to 0.85, and 600 would give 1.6 and is held
// at 1.3.
double widthFactor(int windowWidth) { return std::clamp(windowWidth / 375.0, 0.85, 1.3); }
double heightFactor(int windowHeight) { return std::clamp(windowHeight / 812.0, 0.85, 1.25); }

// The base drops above 600 because the factor is at its limit there: 600 wide gives 60 * 1.3 = 78,
// and 700 gives 50 * 1.3 = 65.
double pictureRadius(int windowWidth) { return (windowWidth > 600 ? 50 : 60) * widthFactor(windowWidth); }
double badgeRadius(int windowWidth) { return (windowWidth > 600 ? 11 : 13) * widthFactor(windowWidth); }

QString pictureAddress(const std::optional<profileModel>& profile) {
  return profile ? config::pictureAddress(profile->profileThumbnail) : QString();
}

QString displayName(const std::optional<profileModel>& profile) {
  // Trimming removes the joining space when one of the names is missing, and leaves an empty
  // string when both are.
  return (valueOf(profile, &profileModel::firstName) + u' ' + valueOf(profile, &profileModel::lastName)).trimmed();
}

// The verified flag alone is not enough: an empty value or a placeholder still gets the warning.
// Mark::None is never returned, so a row without a mark must not ask here.
Mark markFor(bool verified, const QString& shownValue) {
  const bool saysSomething =
      !shownValue.isEmpty() && shownValue != kSetAbout && shownValue != QLatin1String("Not Configured");
  return verified && saysSomething ? Mark::Verified : Mark::Warning;
}

QList<Row> rows(const std::optional<profileModel>& profile) {
  return {
      {QStringLiteral("Name"), displayName(profile), true},
      {QStringLiteral("Phone"), valueOf(profile, &profileModel::mobileNo), true, true},
      {QStringLiteral("Email"), orSetAbout(profile, &profileModel::email), true, false, true},
      {QStringLiteral("User ID"), valueOf(profile, &profileModel::userId), true},
      {QStringLiteral("About"), orSetAbout(profile, &profileModel::about)},
      {QStringLiteral("Company Name"), orSetAbout(profile, &profileModel::companyName), false, false, false, true},
      {QStringLiteral("Designation"), orSetAbout(profile, &profileModel::designation)},
  };
}

bool closingDivider(const std::optional<profileModel>& profile) {
  return profile && profile->userId && !profile->userId->isEmpty();
}

// Uses valueOf() even where rows() shows "Set About", so the placeholder is never copied; a
// missing value leaves just its caption on the line.
QString copiedText(const std::optional<profileModel>& profile) {
  const QStringList lines = {
      QStringLiteral("Name: ") + displayName(profile),
      QStringLiteral("Phone: ") + valueOf(profile, &profileModel::mobileNo),
      QStringLiteral("Email: ") + valueOf(profile, &profileModel::email),
      QStringLiteral("Company Name: ") + valueOf(profile, &profileModel::companyName),
      QStringLiteral("Designation: ") + valueOf(profile, &profileModel::designation),
  };
  return lines.join(u'\n');
}

}  // namespace profile_rules
