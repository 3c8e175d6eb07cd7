/*
 * Leaves both directions to the shared field helpers, so a field is not listed here.
 */
#include "model/group_name_update_model.h"

#include "model/json_fields.h"

GroupNameUpdateModel GroupNameUpdateModel::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<GroupNameUpdateModel>(json);
}

OrderedJson GroupNameUpdateModel::toJson() const { return jsonfields::writeFields(*this); }
