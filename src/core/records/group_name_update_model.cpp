/*
 * Hands both directions to the shared field walk; a member of the wrong kind throws.
 */
#include "records/group_name_update_model.h"

#include "records/json_fields.h"

GroupNameUpdateModel GroupNameUpdateModel::fromJson(const QJsonObject& json) {
  return json_fields::readFields<GroupNameUpdateModel>(json);
}

OrderedJson GroupNameUpdateModel::toJson() const { return json_fields::writeFields(*this); }
