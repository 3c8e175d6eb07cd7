/*
 * Converts the profile to and from JSON through the shared field helpers in jsonfields.
 */
#include "model/profile_model.h"

#include "model/json_fields.h"

profileModel profileModel::fromJson(const QJsonObject& json) { return jsonfields::readFields<profileModel>(json); }

OrderedJson profileModel::toJson() const { return jsonfields::writeFields(*this); }
