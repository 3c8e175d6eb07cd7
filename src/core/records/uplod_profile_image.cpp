#include "records/uplod_profile_image.h"

#include "records/json_fields.h"

UplodProfileImage UplodProfileImage::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<UplodProfileImage>(json);
}

OrderedJson UplodProfileImage::toJson() const { return jsonfields::writeFields(*this); }
