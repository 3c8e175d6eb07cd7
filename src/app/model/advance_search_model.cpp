/*
 * Reads one search hit from JSON and writes it out again. The two directions use different keys
 * for the picture: it is read from either of two server members but written as "profileImage", so
 * a hit with a picture does not survive a write followed by a read.
 */
#include "model/advance_search_model.h"

#include "model/json_fields.h"
#include "support/failure.h"

namespace {

// Treats an empty text as absent, so that the caller's fallback to another key takes effect.
std::optional<QString> nonEmptyTextForm(const QJsonObject& json, const char* key) {
  std::optional<QString> value = jsonfields::textForm(json, key);
  if (value && value->isEmpty()) return std::nullopt;
  return value;
}

}  // namespace

AdvanceSearchModel AdvanceSearchModel::fromJson(const QJsonObject& json) {
  using namespace jsonfields;
  AdvanceSearchModel hit;
  hit.userId = text(json, "userId");
  hit.firstName = text(json, "firstName");
  hit.lastName = text(json, "lastName");
  hit.mobileNo = text(json, "mobileNo");
  // The thumbnail wins over the full image. With a thumbnail of "" and an image of "a.jpg" the
  // result is "a.jpg"; with both empty the picture stays unset.
  hit.profileImage = nonEmptyTextForm(json, "profileThumbnailUrlServer");
  if (!hit.profileImage) hit.profileImage = nonEmptyTextForm(json, "profileImageUrlServer");
  hit.isActive = boolean(json, "isActive");
  // Any value other than null refuses the whole record, so `lastSeen` is never filled from JSON.
  if (present(json, "lastSeen")) throw JsonTypeError(QStringLiteral("\"lastSeen\" must be null"));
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
