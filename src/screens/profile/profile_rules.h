#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "records/profile_model.h"

// What the own profile and its editor show, from the loaded profile. Pure:
// no widget is involved.
namespace profile_rules {

// The window width over 375 held to 0.85–1.3, and its height over 812 held to 0.85–1.25.
double widthFactor(int windowWidth);
double heightFactor(int windowHeight);
// The picture's radius and its camera badge's: smaller once the window is wider than 600.
double pictureRadius(int windowWidth);
double badgeRadius(int windowWidth);
// The picture's address (from the small picture), or "" for none.
QString pictureAddress(const std::optional<profileModel>& profile);
// First and last name joined by a blank, trimmed.
QString displayName(const std::optional<profileModel>& profile);

enum class Mark { None, Verified, Warning };
// The verified mark needs the flag and a value that says something.
Mark markFor(bool verified, const QString& shownValue);

struct Row {
  QString label;
  QString value;  // as shown
  bool copyable = false;
  bool phoneMark = false;  // the mark follows the phone flag
  bool emailMark = false;  // the mark follows the e-mail flag
  bool dividerBefore = false;
};
// The rows of the profile, in order; without a profile, those of an empty one.
QList<Row> rows(const std::optional<profileModel>& profile);
// Whether a divider closes the list (the profile has a user id).
bool closingDivider(const std::optional<profileModel>& profile);
// Name, phone, e-mail, company and designation as labelled lines.
QString copiedText(const std::optional<profileModel>& profile);

}  // namespace profile_rules
