/*
 * Connects a group and its members to the shared field walk; reading a group reads each listed
 * member through GroupMembersList::fromJson as well.
 */
#include "records/member_model.h"

#include "records/json_fields.h"

GroupMembersList GroupMembersList::fromJson(const QJsonObject& json) {
  return json_fields::readFields<GroupMembersList>(json);
}

OrderedJson GroupMembersList::toJson() const { return json_fields::writeFields(*this); }

membermodel membermodel::fromJson(const QJsonObject& json) { return json_fields::readFields<membermodel>(json); }

OrderedJson membermodel::toJson() const { return json_fields::writeFields(*this); }
