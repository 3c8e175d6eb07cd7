#include "records/group_name_update_model.h"

#include "records/json_fields.h"

GroupNameUpdateModel GroupNameUpdateModel::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<GroupNameUpdateModel>(json);
}

OrderedJson GroupNameUpdateModel::toJson() const { return jsonfields::writeFields(*this); }
