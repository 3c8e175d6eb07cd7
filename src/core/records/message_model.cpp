#include "records/message_model.h"

#include <array>
#include <initializer_list>
#include <memory>

#include <QCborMap>
#include <QHash>
#include <vector>

#include "config/app_config.h"
#include "records/json_fields.h"

namespace {

template <typename Text>
bool isNonEmpty(const Text& value) {
  return value && !value->isEmpty();
}

// Endings are matched whatever their case, without a lower-cased copy of the text.
bool endsWithAny(const QString& text, std::initializer_list<const char*> endings) {
  for (const char* ending : endings)
    if (text.endsWith(QLatin1String(ending), Qt::CaseInsensitive)) return true;
  return false;
}

QString upper(const std::optional<QString>& value) { return value ? value->toUpper() : QString(); }

bool isFileKind(const std::optional<QString>& messageType) {
  const QString kind = upper(messageType);
  for (const char* fileKind : {"FILE", "DOCUMENT", "IMAGE", "VIDEO", "AUDIO"})
    if (kind == QLatin1String(fileKind)) return true;
  return false;
}

// A message id written by the service either as a number or as its decimal text.
std::optional<qint64> idFromTextForm(const std::optional<QJsonValue>& value) {
  if (!value) return std::nullopt;
  if (const std::optional<qint64> integer = json_fields::integralValue(*value)) return integer;
  return json_fields::parseDecimal(json_fields::textFormOf(*value));
}

// The members read, and the service's other spellings of the reply members,
// by key. The other spellings come in the order they are preferred.
enum class Member {
  MessageId,
  SenderId,
  ReceiverId,
  GroupId,
  MessageText,
  SentTime,
  DeliveredTime,
  ReadTime,
  MessageType,
  FileName,
  FilePath,
  FileSize,
  FileMimeType,
  IsDeleted,
  DeletedTime,
  IsModified,
  ModifiedTime,
  FileUrlServer1,
  FileUrlServer2,
  UserFullName,
  SenderProfileThumbnail,
  ReplyToMessageId,
  ReplyToSenderName,
  ReplyToMessageText,
  ReplyToMessageType,
  ReplyToFilePath,
  OtherReplyId,    // three spellings
  OtherReplyText,  // two spellings each of the four reply texts
};

struct MemberKey {
  Member member;
  int spelling = 0;  // of an other spelling: its place among them
};

using ReplyTextMember = SharedText messageModel::*;

const QHash<QString, MemberKey>& membersByKey() {
  static const QHash<QString, MemberKey> members{
      {QStringLiteral("messageId"), {Member::MessageId}},
      {QStringLiteral("senderId"), {Member::SenderId}},
      {QStringLiteral("receiverId"), {Member::ReceiverId}},
      {QStringLiteral("groupId"), {Member::GroupId}},
      {QStringLiteral("messageText"), {Member::MessageText}},
      {QStringLiteral("sentTime"), {Member::SentTime}},
      {QStringLiteral("deliveredTime"), {Member::DeliveredTime}},
      {QStringLiteral("readTime"), {Member::ReadTime}},
      {QStringLiteral("messageType"), {Member::MessageType}},
      {QStringLiteral("fileName"), {Member::FileName}},
      {QStringLiteral("filePath"), {Member::FilePath}},
      {QStringLiteral("fileSize"), {Member::FileSize}},
      {QStringLiteral("fileMimeType"), {Member::FileMimeType}},
      {QStringLiteral("isDeleted"), {Member::IsDeleted}},
      {QStringLiteral("deletedTime"), {Member::DeletedTime}},
      {QStringLiteral("isModified"), {Member::IsModified}},
      {QStringLiteral("modifiedTime"), {Member::ModifiedTime}},
      {QStringLiteral("fileUrlServer1"), {Member::FileUrlServer1}},
      {QStringLiteral("fileUrlServer2"), {Member::FileUrlServer2}},
      {QStringLiteral("userFullName"), {Member::UserFullName}},
      {QStringLiteral("senderProfileThumbnail"), {Member::SenderProfileThumbnail}},
      {QStringLiteral("replyToMessageId"), {Member::ReplyToMessageId}},
      {QStringLiteral("replyToSenderName"), {Member::ReplyToSenderName}},
      {QStringLiteral("replyToMessageText"), {Member::ReplyToMessageText}},
      {QStringLiteral("replyToMessageType"), {Member::ReplyToMessageType}},
      {QStringLiteral("replyToFilePath"), {Member::ReplyToFilePath}},
      {QStringLiteral("ReplyToMessageId"), {Member::OtherReplyId, 0}},
      {QStringLiteral("reply_to_message_id"), {Member::OtherReplyId, 1}},
      {QStringLiteral("ReplyToMessageID"), {Member::OtherReplyId, 2}},
      {QStringLiteral("ReplyToSenderName"), {Member::OtherReplyText, 0}},
      {QStringLiteral("reply_to_sender_name"), {Member::OtherReplyText, 1}},
      {QStringLiteral("ReplyToMessageText"), {Member::OtherReplyText, 2}},
      {QStringLiteral("reply_to_message_text"), {Member::OtherReplyText, 3}},
      {QStringLiteral("ReplyToMessageType"), {Member::OtherReplyText, 4}},
      {QStringLiteral("reply_to_message_type"), {Member::OtherReplyText, 5}},
      {QStringLiteral("ReplyToFilePath"), {Member::OtherReplyText, 6}},
      {QStringLiteral("reply_to_file_path"), {Member::OtherReplyText, 7}}};
  return members;
}

// The keys of membersByKey as CBOR values: an object's key compares with one
// of these in place, where reading it out as a text would copy it.
struct KnownKey {
  QCborValue key;
  MemberKey member;
};

const std::vector<KnownKey>& knownKeys() {
  static const std::vector<KnownKey> keys = [] {
    std::vector<KnownKey> made;
    const QHash<QString, MemberKey>& members = membersByKey();
    for (auto it = members.cbegin(); it != members.cend(); ++it) made.push_back({QCborValue(it.key()), it.value()});
    return made;
  }();
  return keys;
}

// The last two different texts read under one member, each with the element
// it was read from. An element equal to one of them shares that text, where
// reading it again would copy it: the messages of a page repeat most of their
// texts (the two people, the kind, the reply's sender, the read time). A
// member whose texts keep differing (the times sent, the texts themselves)
// is compared only now and then, so that it costs next to nothing. The
// elements keep the small objects they belong to alive until they give way.
class RecentTexts {
 public:
  // The text as a QString, or as a SharedText whose copy the records that
  // repeat it share.
  template <typename Form>
  Form textOf(const QJsonValueConstRef& value, const QCborValueConstRef& elementRef) {
    if (m_missesInARow >= kMissesBeforeProbing && ++m_unprobed % kProbeEvery != 0) return Form(value.toString());
    const QCborValue element = elementRef;
    if (m_latest.element == element) return hit<Form>();
    std::swap(m_latest, m_before);
    if (m_latest.element == element) return hit<Form>();
    ++m_missesInARow;
    m_latest = {element, value.toString(), {}};
    return m_latest.as<Form>();
  }

 private:
  static constexpr int kMissesBeforeProbing = 8;
  static constexpr unsigned kProbeEvery = 16;

  template <typename Form>
  Form hit() {
    m_missesInARow = 0;
    return m_latest.as<Form>();
  }

  struct Entry {
    QCborValue element;
    QString text;
    SharedText shared;  // made from `text` when first asked for

    template <typename Form>
    Form as() {
      if constexpr (std::same_as<Form, SharedText>) {
        if (!shared) shared = text;
        return shared;
      } else {
        return text;
      }
    }
  };
  Entry m_latest;
  Entry m_before;
  int m_missesInARow = 0;
  unsigned m_unprobed = 0;
};

constexpr size_t kMemberCount = size_t(Member::OtherReplyText) + 1;

// What reading one message object after another remembers, per thread: the
// objects of a page have the same keys in the same order, and repeat most of
// their texts.
class PageMemory {
 public:
  // On the heap: a thread's own storage stays a pointer, not the few
  // kilobytes of texts.
  static PageMemory& ofThisThread() {
    thread_local std::unique_ptr<PageMemory> memory;
    if (!memory) memory = std::make_unique<PageMemory>();
    return *memory;
  }

  // The member under `key`, the key at `place` of its object, or nullptr for
  // a key not read. The key found at that place in the object read before is
  // tried first.
  const MemberKey* memberOf(const QCborValue& key, size_t place) {
    const std::vector<KnownKey>& known = knownKeys();
    if (place < m_knownKeyAt.size() && m_knownKeyAt[place] != kUnknown && key == known[size_t(m_knownKeyAt[place])].key)
      return &known[size_t(m_knownKeyAt[place])].member;
    if (place >= m_knownKeyAt.size()) m_knownKeyAt.resize(place + 1, kUnknown);
    m_knownKeyAt[place] = kUnknown;
    for (size_t i = 0; i < known.size(); ++i) {
      if (key == known[i].key) {
        m_knownKeyAt[place] = int(i);
        return &known[i].member;
      }
    }
    return nullptr;
  }

  RecentTexts& textsOf(Member member) { return m_texts[size_t(member)]; }

 private:
  static constexpr int kUnknown = -1;
  std::vector<int> m_knownKeyAt;
  std::array<RecentTexts, kMemberCount> m_texts;
};

// Reads the text `value` of `element` into the record's member for a text
// key; the keys of other kinds are not passed here.
void readTextMember(messageModel& m, Member member, RecentTexts& texts, const QJsonValueConstRef& value,
                    const QCborValueConstRef& element) {
  const auto shared = [&] { return texts.textOf<SharedText>(value, element); };
  const auto plain = [&] { return texts.textOf<QString>(value, element); };
  switch (member) {
    case Member::SenderId: m.senderId = shared(); break;
    case Member::ReceiverId: m.receiverId = shared(); break;
    case Member::GroupId: m.groupId = shared(); break;
    case Member::MessageText: m.storedMessageText = plain(); break;
    case Member::SentTime: m.sentTime = plain(); break;
    case Member::DeliveredTime: m.deliveredTime = plain(); break;
    case Member::ReadTime: m.readTime = shared(); break;
    case Member::MessageType: m.messageType = shared(); break;
    case Member::FileName: m.fileName = shared(); break;
    case Member::FilePath: m.filePath = shared(); break;
    case Member::FileMimeType: m.fileMimeType = shared(); break;
    case Member::DeletedTime: m.deletedTime = shared(); break;
    case Member::ModifiedTime: m.modifiedTime = shared(); break;
    case Member::FileUrlServer1: m.fileUrlServer1 = shared(); break;
    case Member::FileUrlServer2: m.fileUrlServer2 = shared(); break;
    case Member::UserFullName: m.userFullName = shared(); break;
    case Member::SenderProfileThumbnail: m.senderProfileThumbnail = shared(); break;
    case Member::ReplyToSenderName: m.replyToSenderName = shared(); break;
    case Member::ReplyToMessageText: m.replyToMessageText = shared(); break;
    case Member::ReplyToMessageType: m.replyToMessageType = shared(); break;
    case Member::ReplyToFilePath: m.replyToFilePath = shared(); break;
    default: break;
  }
}

// A page of messages holds thousands of these objects: the keys are read
// once each, in the object's own order, and looked up in one table, rather
// than every member looked up in the object. A null leaves every member as
// it is, so its key is not even looked at; keys the record does not keep are
// passed over. Any value of a wrong kind gives false, so that the reading by
// keys reports it as it always has.
bool readInOnePass(const QJsonObject& json, messageModel& m) {
  PageMemory& memory = PageMemory::ofThisThread();
  std::optional<QJsonValue> messageId;
  std::array<std::optional<QJsonValue>, 4> replyIds;  // camelCase, then the other spellings
  std::array<std::optional<QString>, 8> otherReplyTexts;
  // The same elements as `json`, whose keys and texts compare without being
  // copied out.
  const QCborMap elements = QCborMap::fromJsonObject(json);
  if (elements.size() != json.size()) return false;
  auto element = elements.constBegin();
  size_t place = 0;
  for (auto it = json.constBegin(), end = json.constEnd(); it != end; ++it, ++element, ++place) {
    const QJsonValueConstRef value = it.value();
    const QJsonValue::Type type = value.type();
    if (type == QJsonValue::Null) continue;
    const MemberKey* found = memory.memberOf(element.key(), place);
    if (!found) continue;
    switch (found->member) {
      case Member::MessageId: messageId = QJsonValue(value); break;
      case Member::ReplyToMessageId: replyIds[0] = QJsonValue(value); break;
      case Member::OtherReplyId: replyIds[size_t(found->spelling) + 1] = QJsonValue(value); break;
      case Member::FileSize:
        m.fileSize = json_fields::integralValue(QJsonValue(value));
        if (!m.fileSize) return false;
        break;
      case Member::IsDeleted:
      case Member::IsModified:
        if (type != QJsonValue::Bool) return false;
        (found->member == Member::IsDeleted ? m.isDeleted : m.isModified) = value.toBool();
        break;
      case Member::OtherReplyText:
        if (type != QJsonValue::String) return false;
        otherReplyTexts[size_t(found->spelling)] = value.toString();
        break;
      default:
        if (type != QJsonValue::String) return false;
        readTextMember(m, found->member, memory.textsOf(found->member), value, element.value());
        break;
    }
  }
  m.messageId = idFromTextForm(messageId);
  // The first non-null spelling decides.
  std::optional<QJsonValue> replyId;
  for (const std::optional<QJsonValue>& spelling : replyIds)
    if (!replyId) replyId = spelling;
  m.replyToMessageId = idFromTextForm(replyId);
  const std::array<ReplyTextMember, 4> replyTexts{&messageModel::replyToSenderName, &messageModel::replyToMessageText,
                                                  &messageModel::replyToMessageType, &messageModel::replyToFilePath};
  for (size_t i = 0; i < replyTexts.size(); ++i) {
    SharedText& member = m.*replyTexts[i];
    if (!member) member = otherReplyTexts[2 * i];
    if (!member) member = otherReplyTexts[2 * i + 1];
  }
  return true;
}

// Each member looked up by its key, which reports a value of a wrong kind.
messageModel readByKeys(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  messageModel m;
  m.messageId = idFromTextForm(read.present("messageId"));
  m.senderId = read.text("senderId");
  m.receiverId = read.text("receiverId");
  m.groupId = read.text("groupId");
  m.storedMessageText = read.text("messageText");
  m.sentTime = read.text("sentTime");
  m.deliveredTime = read.text("deliveredTime");
  m.readTime = read.text("readTime");
  m.messageType = read.text("messageType");
  m.fileName = read.text("fileName");
  m.filePath = read.text("filePath");
  m.fileSize = read.integer("fileSize");
  m.fileMimeType = read.text("fileMimeType");
  m.isDeleted = read.boolean("isDeleted");
  m.deletedTime = read.text("deletedTime");
  m.isModified = read.boolean("isModified");
  m.modifiedTime = read.text("modifiedTime");
  m.fileUrlServer1 = read.text("fileUrlServer1");
  m.fileUrlServer2 = read.text("fileUrlServer2");
  m.userFullName = read.text("userFullName");
  m.senderProfileThumbnail = read.text("senderProfileThumbnail");
  std::optional<QJsonValue> replyId = read.present("replyToMessageId");
  m.replyToSenderName = read.text("replyToSenderName");
  m.replyToMessageText = read.text("replyToMessageText");
  m.replyToMessageType = read.text("replyToMessageType");
  m.replyToFilePath = read.text("replyToFilePath");
  // The service's other spellings of the reply members can only be among keys
  // not read yet; most messages have none, which spares a page of them the
  // extra look-ups.
  if (read.hasOtherMembers()) {
    if (!replyId) replyId = read.firstPresent({"ReplyToMessageId", "reply_to_message_id", "ReplyToMessageID"});
    if (!m.replyToSenderName) m.replyToSenderName = read.firstText({"ReplyToSenderName", "reply_to_sender_name"});
    if (!m.replyToMessageText) m.replyToMessageText = read.firstText({"ReplyToMessageText", "reply_to_message_text"});
    if (!m.replyToMessageType) m.replyToMessageType = read.firstText({"ReplyToMessageType", "reply_to_message_type"});
    if (!m.replyToFilePath) m.replyToFilePath = read.firstText({"ReplyToFilePath", "reply_to_file_path"});
  }
  m.replyToMessageId = idFromTextForm(replyId);
  return m;
}

}  // namespace

messageModel messageModel::fromJson(const QJsonObject& json) {
  messageModel m;
  if (readInOnePass(json, m)) return m;
  return readByKeys(json);
}

OrderedJson messageModel::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("MessageId"), messageId)
      .add(QStringLiteral("SenderId"), std::optional<QString>(senderId))
      .add(QStringLiteral("ReceiverId"), std::optional<QString>(receiverId))
      .add(QStringLiteral("GroupId"), std::optional<QString>(groupId))
      .add(QStringLiteral("MessageText"), std::optional<QString>(storedMessageText))
      .add(QStringLiteral("SentTime"), std::optional<QString>(sentTime))
      .add(QStringLiteral("DeliveredTime"), std::optional<QString>(deliveredTime))
      .add(QStringLiteral("ReadTime"), std::optional<QString>(readTime))
      .add(QStringLiteral("MessageType"), std::optional<QString>(messageType))
      .add(QStringLiteral("FileName"), std::optional<QString>(fileName))
      .add(QStringLiteral("FilePath"), std::optional<QString>(filePath))
      .add(QStringLiteral("FileSize"), fileSize)
      .add(QStringLiteral("FileMimeType"), std::optional<QString>(fileMimeType))
      .add(QStringLiteral("IsDeleted"), isDeleted)
      .add(QStringLiteral("DeletedTime"), std::optional<QString>(deletedTime))
      .add(QStringLiteral("IsModified"), isModified)
      .add(QStringLiteral("ModifiedTime"), std::optional<QString>(modifiedTime))
      .add(QStringLiteral("FileUrlServer1"), std::optional<QString>(fileUrlServer1))
      .add(QStringLiteral("FileUrlServer2"), std::optional<QString>(fileUrlServer2))
      .add(QStringLiteral("UserFullName"), std::optional<QString>(userFullName))
      .add(QStringLiteral("SenderProfileThumbnail"), std::optional<QString>(senderProfileThumbnail))
      .add(QStringLiteral("ReplyToMessageId"), replyToMessageId)
      .add(QStringLiteral("ReplyToSenderName"), std::optional<QString>(replyToSenderName))
      .add(QStringLiteral("ReplyToMessageText"), std::optional<QString>(replyToMessageText))
      .add(QStringLiteral("ReplyToMessageType"), std::optional<QString>(replyToMessageType))
      .add(QStringLiteral("ReplyToFilePath"), std::optional<QString>(replyToFilePath));
}

std::optional<QString> messageModel::messageText() const {
  if (!storedMessageText) return std::nullopt;
  return json_fields::replaceEscapedLineBreaks(*storedMessageText, QStringLiteral("\n"));
}

QString messageModel::fileUrl() const {
  for (const SharedText* candidate : {&filePath, &fileUrlServer1, &fileUrlServer2}) {
    if (!isNonEmpty(*candidate)) continue;
    return config::backendAddress(**candidate);
  }
  return QString();
}

bool messageModel::hasFile() const {
  if (isNonEmpty(fileName) || isNonEmpty(filePath) || isNonEmpty(fileUrlServer1) || isNonEmpty(fileUrlServer2) ||
      isFileKind(messageType))
    return true;
  const std::optional<QString> text = messageText();
  return text && !text->isEmpty() &&
         endsWithAny(*text, {".pdf", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".jpg", ".jpeg", ".png",
                             ".webp", ".gif"});
}

bool messageModel::isImage() const {
  if (upper(messageType) == QLatin1String("IMAGE")) return true;
  if (fileMimeType) {
    const QString mime = fileMimeType->toLower();
    if (mime.startsWith(QLatin1String("image/")) && !mime.contains(QLatin1String("heic"))) return true;
  }
  if (fileName && endsWithAny(*fileName, {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"})) return true;
  const std::optional<QString> text = messageText();
  return text && endsWithAny(*text, {".jpg", ".jpeg", ".png", ".gif", ".webp"});
}

bool messageModel::isPDF() const {
  // A file name, even an empty one, decides alone.
  if (fileName) return endsWithAny(*fileName, {".pdf"});
  const std::optional<QString> text = messageText();
  if (text && endsWithAny(*text, {".pdf"})) return true;
  const QString kind = upper(messageType);
  if ((kind != QLatin1String("FILE") && kind != QLatin1String("DOCUMENT")) || !fileMimeType) return false;
  return fileMimeType->toLower().contains(QLatin1String("pdf"));
}
