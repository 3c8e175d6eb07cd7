/*
 * Turns a profile that may be absent, or a shared group, into the texts, sizes and chat record a
 * page needs, with a fallback for missing values and no state kept between calls.
 */
#include "profile/other_user_rules.h"

#include <algorithm>

#include "config/app_config.h"

namespace other_user_rules {

QString displayName(const std::optional<GetUserProfile>& profile) {
  if (!profile) return {};
  // Trimming removes the blank left over when one name is missing, and leaves "" when both are.
  return (profile->firstName.value_or(QString()) + u' ' + profile->lastName.value_or(QString())).trimmed();
}

QString subtitle(const std::optional<GetUserProfile>& profile) {
  return QStringLiteral("+91 ") + (profile ? profile->mobileNo.value_or(QString()) : QString());
}

QString pictureAddress(const std::optional<GetUserProfile>& profile) {
  return profile ? config::pictureAddress(profile->profileImage) : QString();
}

QString fieldValue(const std::optional<QString>& value) { return value.value_or(QStringLiteral("N/A")); }

// At 500 wide, 500 / 375 is held to 1.2; a font scale of 1.5 makes 1.8, held to 1.4. The result
// never falls below 1.0, however narrow the window.
double sizeFactor(int windowWidth, double fontScale) {
  const double reference = windowWidth < 600 ? 375 : windowWidth < 1200 ? 768 : 1200;
  const double widthFactor = std::clamp(windowWidth / reference, 0.8, 1.2);
  return std::clamp(widthFactor * fontScale, 1.0, 1.4);
}

// Before the font scale: 45 below 600 wide, 56 from 600, and 64.4 from 1200.
double groupAvatarDiameter(int windowWidth, double fontScale) {
  double diameter = 2 * (windowWidth < 600 ? 22.5 : 28.0);
  if (windowWidth >= 1200) diameter *= 1.15;
  return diameter * fontScale;
}

QString copiedText(const std::optional<GetUserProfile>& profile) {
  return QStringLiteral("Name: ") + displayName(profile) + QStringLiteral("\nPhone: ") +
         (profile ? profile->mobileNo.value_or(QString()) : QString());
}

chatModel groupChat(const CommonGroups& group) {
  chatModel chat;
  chat.chatId = group.groupID;
  chat.title = group.groupName;
  chat.lastMessage = group.lastMessage;
  chat.lastMessageTime = group.lastMessageTime;
  chat.chatType = QStringLiteral("GROUP");
  chat.image = group.groupImage;
  return chat;
}

bool canOpen(const CommonGroups& group) { return group.groupID && !group.groupID->isEmpty(); }

}  // namespace other_user_rules
