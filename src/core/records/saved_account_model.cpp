#include "records/saved_account_model.h"

#include "records/json_fields.h"

SavedAccountModel SavedAccountModel::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<SavedAccountModel>(json);
}

OrderedJson SavedAccountModel::toJson() const { return jsonfields::writeFields(*this); }

applicationModel applicationModel::fromJson(const QJsonObject& json) {
  return jsonfields::readFields<applicationModel>(json);
}

OrderedJson applicationModel::toJson() const { return jsonfields::writeFields(*this); }
