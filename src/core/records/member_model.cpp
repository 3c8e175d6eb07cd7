#include "records/member_model.h"

#include "records/json_fields.h"

GroupMembersList GroupMembersList::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<GroupMembersList>(json);
}

OrderedJson GroupMembersList::toJson() const { return jsonfields::writeFields(*this); }

membermodel membermodel::fromJson(const QJsonObject& json) { return jsonfields::readFields<membermodel>(json); }

OrderedJson membermodel::toJson() const { return jsonfields::writeFields(*this); }
