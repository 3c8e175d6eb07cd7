#pragma once

#include <optional>

#include <QString>

struct profileModel;

// The pure rules of the settings menu and the appearance screen: sizes by
// window width and font scale, and the header's texts.
namespace settings_rules {

// The menu's size factor: 0.9 below 360, 1.0 below 600, 1.05 below 1024, else 1.1.
double widthFactor(int windowWidth);
// The header avatar's diameter: 2 × (40.25 from 600 wide, else 35) × the font scale.
double avatarDiameter(int windowWidth, double fontScale);
// First and last name joined by a blank and trimmed; "User" when that leaves nothing.
QString headerName(const profileModel& profile);
// The about text, "What's happening?" when there is none (an empty one stays empty).
QString headerAbout(const profileModel& profile);
// The picture behind the backend address, or none for an absent, empty or "null" path.
std::optional<QString> headerPicture(const profileModel& profile);
// The font scale as a whole percentage, truncated: 1.15 gives 114.
int fontPercent(double fontScale);

}  // namespace settings_rules
