// The own profile and other users' profiles, the user search, the profile picture.
#include <QJsonArray>
#include <QRegularExpression>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"
#include "uploads.h"

namespace fake {
namespace {
constexpr int kDefaultSearchLimit = 20;
constexpr int kLargestSearchLimit = 100;

// Uses the caller without a null check, which relies on the route being registered with
// Access::Bearer.
Reply ownProfile(Call& call) {
  return Reply::json(succeeded(QStringLiteral("Profile fetched successfully"), profileJson(*call.caller, call.state)));
}

// Replaces the whole profile instead of merging: each member in the schema must be present, and
// only "UserId" and "BirthDate" may be null. The checks come before the first write, and
// changeMobile, which can still decline, comes before the other fields, so a turned-down request
// leaves the profile as it was.
Reply updateProfile(Call& call) {
  static const Schema schema{
      nullable({"UserId", Kind::Text}),    {"FirstName", Kind::Text}, {"LastName", Kind::Text},
      nullable({"BirthDate", Kind::Text}), {"About", Kind::Text},     {"CompanyName", Kind::Text},
      {"Designation", Kind::Text},         {"Email", Kind::Text},     {"MobileNo", Kind::Text}};
  static const QRegularExpression mobilePattern(QStringLiteral("^[0-9]{10}$"));
  const QJsonObject body = jsonBody(call.request, schema);
  // A null "UserId" passes the schema but reads as empty text, so it ends here with 403 and not
  // with 400.
  if (body.value("UserId").toString() != call.caller->id) refuse(403, QStringLiteral("Not your profile"));
  const QString birthDate = body.value("BirthDate").toString();
  // Null and empty text both clear the date. A well-formed date that does not exist, such as
  // 2024-02-30, is refused.
  if (!birthDate.isEmpty() && !QDate::fromString(birthDate, QStringLiteral("yyyy-MM-dd")).isValid())
    badRequest(QStringLiteral("\"BirthDate\" must be yyyy-MM-dd"));
  const QString mobile = body.value("MobileNo").toString();
  // The text becomes the key of the number index, and findByMobile looks up ten digits, so a
  // number stored as "+919876543210" would not be found.
  if (!mobilePattern.match(mobile).hasMatch()) badRequest(QStringLiteral("\"MobileNo\" must be ten digits"));
  if (!call.state.users.changeMobile(*call.caller, mobile))
    return declined(QStringLiteral("Mobile number is already registered"));
  User& user = *call.caller;
  user.firstName = body.value("FirstName").toString();
  user.lastName = body.value("LastName").toString();
  user.birthDate = birthDate;
  user.about = body.value("About").toString();
  user.companyName = body.value("CompanyName").toString();
  user.designation = body.value("Designation").toString();
  user.email = body.value("Email").toString();
  return Reply::json(succeeded(QStringLiteral("Profile updated successfully"), profileJson(user, call.state)));
}

// The tail is looked up as text and not read as a number, so "abc" gives 404 like any unknown id.
Reply otherUser(Call& call) {
  const User* user = call.state.users.find(call.tail);
  if (!user) refuse(404, QStringLiteral("User not found"));
  return Reply::json(succeeded(QStringLiteral("User found"), profileJson(*user, call.state)));
}

Reply searchUsers(Call& call) {
  const QString text = requiredQuery(call.request, QStringLiteral("query"));
  const qint64 limit = optionalQueryInteger(call.request, QStringLiteral("limit")).value_or(kDefaultSearchLimit);
  // Has to come before the cast to int below, which would typically turn 4294967297 into 1. An
  // absent "limit" counts as 20; 0 and 101 are refused.
  if (limit < 1 || limit > kLargestSearchLimit)
    badRequest(QStringLiteral("\"limit\" must lie between 1 and %1").arg(kLargestSearchLimit));
  QJsonArray hits;
  for (const User* user : call.state.users.search(text, call.caller->id, int(limit)))
    hits.append(searchHitJson(*user, call.state));
  // Finding nobody is still a success: "data" is then an empty list, not left out.
  return Reply::json(
      succeeded(hits.isEmpty() ? QStringLiteral("No users found") : QStringLiteral("Users found"), hits));
}

// The profile changes only after storePicture has returned, so a refused upload keeps the old
// picture. Picture and thumbnail share one path.
Reply uploadProfilePicture(Call& call) {
  const QString path = storePicture(call, QStringLiteral("profile"), call.caller->profileImage);
  call.caller->profileImage = path;
  call.caller->profileThumbnail = path;
  return pictureUploaded(call.state, path, QStringLiteral("Profile image uploaded successfully"));
}
}  // namespace

void addUserEndpoints(Router& router) {
  const QString get = QStringLiteral("GET");
  const QString post = QStringLiteral("POST");
  router.add(get, QStringLiteral("/api/user/getprofile"), Access::Bearer, ownProfile);
  router.add(post, QStringLiteral("/api/user/updateprofile"), Access::Bearer, updateProfile);
  // The prefix has no trailing slash because match() cuts the path before its last one:
  // "/api/user/info/1001" reaches the handler with the tail "1001".
  router.addWithId(get, QStringLiteral("/api/user/info"), Access::Bearer, otherUser);
  router.add(get, QStringLiteral("/api/user/search-advanced"), Access::Bearer, searchUsers);
  router.add(post, QStringLiteral("/api/user/upload-profile-image"), Access::Bearer, uploadProfilePicture);
}

}  // namespace fake
