#include "records/common_groups.h"

#include "records/json_fields.h"

CommonGroups CommonGroups::fromJson(const QJsonObject& json) { return jsonfields::readFields<CommonGroups>(json); }

OrderedJson CommonGroups::toJson() const { return jsonfields::writeFields(*this); }
