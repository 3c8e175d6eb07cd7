/*
 * Converts a profile to and from JSON by handing both directions to json_fields.
 */
#include "records/profile_model.h"

#include "records/json_fields.h"

profileModel profileModel::fromJson(const QJsonObject& json) { return json_fields::readFields<profileModel>(json); }

OrderedJson profileModel::toJson() const { return json_fields::writeFields(*this); }
