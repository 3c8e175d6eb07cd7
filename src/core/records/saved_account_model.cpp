/*
 * Converts both records to and from JSON through the json_fields templates, naming no key here;
 * each record's visitFields in the header pairs keys with members.
 */
#include "records/saved_account_model.h"

#include "records/json_fields.h"

SavedAccountModel SavedAccountModel::fromJson(const QJsonObject& json) {
  return json_fields::readFields<SavedAccountModel>(json);
}

OrderedJson SavedAccountModel::toJson() const { return json_fields::writeFields(*this); }

applicationModel applicationModel::fromJson(const QJsonObject& json) {
  return json_fields::readFields<applicationModel>(json);
}

OrderedJson applicationModel::toJson() const { return json_fields::writeFields(*this); }
