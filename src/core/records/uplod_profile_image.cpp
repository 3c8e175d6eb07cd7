/*
 * Reads and writes the upload answer through one field list, visitFields, for both directions.
 */
#include "records/uplod_profile_image.h"

#include "records/json_fields.h"

UplodProfileImage UplodProfileImage::fromJson(const QJsonObject& json) {
  return json_fields::readFields<UplodProfileImage>(json);
}

OrderedJson UplodProfileImage::toJson() const { return json_fields::writeFields(*this); }
