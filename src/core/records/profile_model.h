#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// A user's profile: the signed-in user's own (profileModel, read from the "data"
// of the profile answer) and another user's (GetUserProfile), with the same
// text members under the same keys.
struct profileModel {
  std::optional<QString> userId{};
  std::optional<QString> firstName{};
  std::optional<QString> lastName{};
  std::optional<QString> birthDate{};  // as the service sends it
  std::optional<QString> about{};
  std::optional<QString> companyName{};
  std::optional<QString> designation{};
  std::optional<QString> email{};
  std::optional<QString> mobileNo{};
  std::optional<QString> profileImage{};      // server path or URL
  std::optional<QString> profileThumbnail{};  // server path or URL

  static profileModel fromJson(const QJsonObject& json);
  OrderedJson toJson() const;

  template <typename Self, typename Visitor>
  static void visitFields(Self& self, Visitor&& visit) {
    visit("userId", self.userId);
    visit("firstName", self.firstName);
    visit("lastName", self.lastName);
    visit("birthDate", self.birthDate);
    visit("about", self.about);
    visit("companyName", self.companyName);
    visit("designation", self.designation);
    visit("email", self.email);
    visit("mobileNo", self.mobileNo);
    visit("profileImage", self.profileImage);
    visit("profileThumbnail", self.profileThumbnail);
  }

  bool operator==(const profileModel&) const = default;
};

using GetUserProfile = profileModel;
