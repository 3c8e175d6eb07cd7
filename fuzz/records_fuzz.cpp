// Arbitrary bytes through QJsonDocument into every record reader, writer and
// derived value. A reader may refuse a value with JsonTypeError; anything else
// that escapes, and every sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "records/advance_search_model.h"
#include "records/chat_model.h"
#include "records/common_groups.h"
#include "records/contact.h"
#include "records/device_model.h"
#include "records/group_name_update_model.h"
#include "records/member_model.h"
#include "records/message_model.h"
#include "records/profile_model.h"
#include "records/saved_account_model.h"
#include "records/uplod_profile_image.h"
#include "support/failure.h"
#include "support/ordered_json.h"

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

// What the ordered writer makes of a parsed value must be what Qt writes.
void checkWriter(const QJsonValue& value, const QByteArray& qtBytes) {
  require(OrderedJson::fromJsonValue(value).toJsonBytes() == qtBytes);
}

// Written bytes are JSON that Qt reads back to the same members.
void checkWritten(const OrderedJson& written) {
  const QJsonDocument reparsed = QJsonDocument::fromJson(written.toJsonBytes());
  require(reparsed.isObject() && reparsed.object() == written.toJsonObject());
}

template <typename Record, typename Use>
void exercise(const QJsonObject& json, Use use) {
  try {
    use(Record::fromJson(json));
  } catch (const JsonTypeError&) {
  }
}

// Records whose writer uses the reader's keys read back what they wrote.
template <typename Record>
void roundTrip(const QJsonObject& json) {
  exercise<Record>(json, [](const Record& record) {
    const OrderedJson written = record.toJson();
    checkWritten(written);
    require(Record::fromJson(written.toJsonObject()) == record);
  });
}

void readEveryRecord(const QJsonObject& json) {
  exercise<messageModel>(json, [](const messageModel& m) {
    checkWritten(m.toJson());
    (void)m.messageText();
    (void)m.fileUrl();
    (void)m.hasFile();
    (void)m.isImage();
    (void)m.isPDF();
  });
  exercise<chatModel>(json, [](const chatModel& chat) {
    checkWritten(chat.toJson());
    checkWritten(chat.copyWith({.lastMessage = chat.title, .unreadCount = chat.unreadCount}).toJson());
  });
  exercise<DeviceModel>(json, [](const DeviceModel& device) { checkWritten(device.toJson()); });
  exercise<AdvanceSearchModel>(json, [](const AdvanceSearchModel& hit) { checkWritten(hit.toJson()); });
  exercise<Contact>(json, [](const Contact& contact) { (void)qHash(contact); });
  roundTrip<profileModel>(json);
  roundTrip<SavedAccountModel>(json);
  roundTrip<applicationModel>(json);
  roundTrip<membermodel>(json);
  roundTrip<GroupMembersList>(json);
  roundTrip<GroupNameUpdateModel>(json);
  roundTrip<CommonGroups>(json);
  roundTrip<UplodProfileImage>(json);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QJsonDocument document = QJsonDocument::fromJson(bytes);
  const QByteArray qtBytes = document.toJson(QJsonDocument::Compact);
  if (document.isObject()) {
    checkWriter(document.object(), qtBytes);
    readEveryRecord(document.object());
  } else if (document.isArray()) {
    checkWriter(document.array(), qtBytes);
    for (const QJsonValue& element : document.array())
      if (element.isObject()) readEveryRecord(element.toObject());
  }
  return 0;
}
