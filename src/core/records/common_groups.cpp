/*
 * Reads and writes the record through visitFields, so both directions share one key list.
 */
#include "records/common_groups.h"

#include "records/json_fields.h"

CommonGroups CommonGroups::fromJson(const QJsonObject& json) { return json_fields::readFields<CommonGroups>(json); }

OrderedJson CommonGroups::toJson() const { return json_fields::writeFields(*this); }
