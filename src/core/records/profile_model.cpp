#include "records/profile_model.h"

#include "records/json_fields.h"

profileModel profileModel::fromJson(const QJsonObject& json) { return jsonfields::readFields<profileModel>(json); }

OrderedJson profileModel::toJson() const { return jsonfields::writeFields(*this); }
