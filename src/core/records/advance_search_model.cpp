/*
 * Turns one search hit into a record and the record into JSON, where the picture chosen from two
 * keys goes out under the single key "profileImage".
 */
#include "records/advance_search_model.h"

#include "records/json_fields.h"
#include "support/failure.h"

namespace {

// An empty address counts as missing here, so fromJson goes on to the full picture when the
// thumbnail is "".
std::optional<QString> nonEmptyTextForm(json_fields::ObjectReader& read, const char* key) {
  std::optional<QString> value = read.textForm(key);
  if (value && value->isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

AdvanceSearchModel AdvanceSearchModel::fromJson(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  AdvanceSearchModel hit;
  hit.userId = read.text("userId");
  hit.firstName = read.text("firstName");
  hit.lastName = read.text("lastName");
  hit.mobileNo = read.text("mobileNo");
  hit.profileImage = nonEmptyTextForm(read, "profileThumbnailUrlServer");
  if (!hit.profileImage) hit.profileImage = nonEmptyTextForm(read, "profileImageUrlServer");
  hit.isActive = read.boolean("isActive");
  // An absent or null value passes, since present() gives nothing for both; lastSeen therefore
  // stays empty in a record read here.
  if (read.present("lastSeen")) throw JsonTypeError(QStringLiteral("\"lastSeen\" must be null"));
  return hit;
}

OrderedJson AdvanceSearchModel::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("userId"), userId)
      .add(QStringLiteral("firstName"), firstName)
      .add(QStringLiteral("lastName"), lastName)
      .add(QStringLiteral("mobileNo"), mobileNo)
      .add(QStringLiteral("profileImage"), profileImage)
      .add(QStringLiteral("isActive"), isActive)
      .add(QStringLiteral("lastSeen"), lastSeen);
}
