#pragma once

#include <optional>

#include <QString>

#include "records/chat_model.h"
#include "records/common_groups.h"
#include "records/profile_model.h"

// What another user's profile shows, from the loaded profile (none while it
// loads or after a failed load). Pure: no widget is involved.
namespace other_user_rules {

// First and last name joined by a blank, trimmed; "" without a profile.
QString displayName(const std::optional<GetUserProfile>& profile);
// "+91 " and the mobile number, whatever the user's country.
QString subtitle(const std::optional<GetUserProfile>& profile);
// The profile picture's address, or "" for none.
QString pictureAddress(const std::optional<GetUserProfile>& profile);
// A field's value, or "N/A" when the profile has none (an empty text stays empty).
QString fieldValue(const std::optional<QString>& value);
// The page's size factor: the window width over 375, 768 or 1200 (by width
// class) held to 0.8–1.2, times the font scale, held to 1.0–1.4.
double sizeFactor(int windowWidth, double fontScale);
// The diameter of a shared group's avatar.
double groupAvatarDiameter(int windowWidth, double fontScale);
// "Name: ", the display name, a line break, "Phone: " and the mobile number.
QString copiedText(const std::optional<GetUserProfile>& profile);
// The conversation record a shared group's row opens.
chatModel groupChat(const CommonGroups& group);
// Whether a shared group can be opened (as a conversation or a picture).
bool canOpen(const CommonGroups& group);

}  // namespace other_user_rules
