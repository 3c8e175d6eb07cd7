// Sending text and file messages, editing and deleting them.
#include "endpoints.h"
#include "json_views.h"
#include "multipart_form.h"
#include "request_reading.h"
#include "uploads.h"

namespace fake {
namespace {
// sendFile() treats the first five names as required and the last as optional, by position, so a
// new optional field belongs at the end. A name outside the list is refused.
const QStringList kFileMessageFields{QStringLiteral("SenderId"),    QStringLiteral("MessageText"),
                                     QStringLiteral("MessageType"), QStringLiteral("ReceiverId"),
                                     QStringLiteral("GroupId"),     QStringLiteral("ReplyToMessageId")};

// Deletions answer with just these two members. A repeated deletion is told through a false
// status, not through an error answer.
Reply deletionAnswer(bool done, const QString& message) {
  return Reply::json({{"status", done}, {"message", message}});
}

// Refuses a message the caller may not send: it goes to a user (receiverId) or
// to a group of the caller's (groupId), exactly one of the two, and replies to
// a message of that conversation when it replies.
void checkTarget(Call& call, const Message& message) {
  // Equal means both empty or both given, so this one comparison refuses the two wrong cases.
  if (message.receiverId.isEmpty() == message.groupId.isEmpty())
    badRequest(QStringLiteral("Exactly one of the receiver and the group must be given"));
  // Stays null while nothing has been sent to this target yet. The find calls are used here
  // because direct() and group() would make a conversation even for a message that is then
  // refused.
  const Conversation* conversation = nullptr;
  if (!message.groupId.isEmpty()) {
    const Group* group = call.state.groups.find(message.groupId);
    if (!group) refuse(404, QStringLiteral("Group not found"));
    if (!group->member(call.caller->id)) refuse(403, QStringLiteral("You are not a member of this group"));
    conversation = call.state.messages.findGroup(message.groupId);
  } else {
    if (!call.state.users.find(message.receiverId)) refuse(404, QStringLiteral("Receiver not found"));
    if (message.receiverId == call.caller->id) badRequest(QStringLiteral("A message needs another receiver"));
    conversation = call.state.messages.findDirect(call.caller->id, message.receiverId);
  }
  // A replyTo of 0 means the message is no reply. With no conversation yet there is nothing to
  // reply to, so any other id is refused.
  if (message.replyTo != 0 && !(conversation && conversation->message(message.replyTo)))
    badRequest(QStringLiteral("The message replied to is not in this conversation"));
}

// Files a checked message of the caller's and answers with it.
Reply sent(Call& call, Message message, const QString& answerText) {
  // The sender is the authenticated caller. It must be set before append(), which finds a
  // one-to-one conversation by sender and receiver.
  message.senderId = call.caller->id;
  message.sentMs = call.state.nowMs();
  // append() has just registered the new id, so conversationOf() below finds a conversation and
  // can be dereferenced.
  const Message& stored = call.state.messages.append(std::move(message));
  return Reply::json(
      succeeded(answerText, messageJson(stored, *call.state.messages.conversationOf(stored.id), call.state)));
}

// Reads and checks the whole body before anything is stored. The schema takes receiverId and
// groupId together, the unused one being empty, and checkTarget() then settles which of them
// counts.
Reply sendText(Call& call) {
  static const Schema schema{{"messageText", Kind::Text},
                             {"chatType", Kind::Text},
                             {"receiverId", Kind::Text},
                             {"groupId", Kind::Text},
                             optional({"replyToMessageId", Kind::Integer})};
  const QJsonObject body = jsonBody(call.request, schema);
  const QString chatType = body.value("chatType").toString();
  Message message;
  message.text = body.value("messageText").toString();
  message.receiverId = body.value("receiverId").toString();
  message.groupId = body.value("groupId").toString();
  // An absent member reads as 0, which checkTarget() takes as no reply.
  message.replyTo = body.value("replyToMessageId").toInteger();
  if (chatType != QLatin1String("USER") && chatType != QLatin1String("GROUP"))
    badRequest(QStringLiteral("\"chatType\" must be USER or GROUP"));
  // GROUP needs a group id and USER must come without one: USER with groupId "g1" compares false
  // with true and is refused. That USER has a receiver is left to checkTarget().
  if ((chatType == QLatin1String("GROUP")) != !message.groupId.isEmpty())
    badRequest(QStringLiteral("\"chatType\" does not match the receiver and group given"));
  // Trimming serves the test alone; the text is stored with its blanks.
  if (message.text.trimmed().isEmpty()) badRequest(QStringLiteral("\"messageText\" is required"));
  checkTarget(call, message);
  return sent(call, std::move(message), QStringLiteral("Message sent successfully"));
}

// The multipart counterpart of sendText(). The message goes through the same checkTarget() and
// sent(), with the file's details added between the two.
Reply sendFile(Call& call) {
  const MultipartForm form = MultipartForm::read(call.request);
  for (const auto& field : form.fields)
    if (!kFileMessageFields.contains(field.first))
      badRequest(QStringLiteral("Unexpected field \"%1\"").arg(field.first));
  // Tests presence, not content: ReceiverId and GroupId must both be sent, one of them empty. The
  // dereferences of these five fields below rely on this loop.
  for (const QString& name : kFileMessageFields.first(5))
    if (!form.field(name)) badRequest(QStringLiteral("Missing field \"%1\"").arg(name));
  const FilePart& part = requiredFilePart(form, QStringLiteral("File"));
  // Counts the parts, so a second one is refused even when it is also named "File".
  if (form.files.size() != 1) badRequest(QStringLiteral("Only the file part \"File\" is expected"));
  if (*form.field(QStringLiteral("SenderId")) != call.caller->id)
    refuse(403, QStringLiteral("\"SenderId\" is not you"));
  Message message;
  message.text = *form.field(QStringLiteral("MessageText"));
  message.type = *form.field(QStringLiteral("MessageType"));
  message.receiverId = *form.field(QStringLiteral("ReceiverId"));
  message.groupId = *form.field(QStringLiteral("GroupId"));
  // Without the field replyTo keeps its default 0, no reply.
  if (const auto replyTo = form.field(QStringLiteral("ReplyToMessageId")))
    message.replyTo = integerId(*replyTo, QStringLiteral("\"ReplyToMessageId\""));
  if (message.type.trimmed().isEmpty()) badRequest(QStringLiteral("\"MessageType\" is required"));
  // Must come before files.add() below, so that a refused message leaves no file behind in the
  // state.
  checkTarget(call, message);
  message.fileName = part.fileName;
  message.fileMimeType = mimeTypeOf(part);
  message.fileSize = part.data.size();
  message.filePath = call.state.files.add(QStringLiteral("chat"), part.fileName, message.fileMimeType, part.data);
  return sent(call, std::move(message), QStringLiteral("File sent successfully"));
}

// The caller's own message with the id, refusing anything else.
Message& ownMessage(Call& call, qint64 id) {
  // For a generated message editable() returns a stored copy, so changes made through the returned
  // reference last.
  Message* message = call.state.messages.editable(id);
  if (!message) refuse(404, QStringLiteral("Message not found"));
  if (message->senderId != call.caller->id) refuse(403, QStringLiteral("Only the sender may change a message"));
  return *message;
}

// The id and the new text are checked before the message is looked up. Both group and one-to-one
// messages can be edited here, as the conversation's kind is not asked.
Reply editMessage(Call& call) {
  const qint64 id = integerId(call.tail, QStringLiteral("The message id"));
  const QString text = jsonStringBody(call.request);
  if (text.trimmed().isEmpty()) badRequest(QStringLiteral("The new text is empty"));
  Message& message = ownMessage(call, id);
  // deleteMessage() clears the text and keeps the record, so an edit would put text back into a
  // deleted message.
  if (message.deleted) badRequest(QStringLiteral("A deleted message cannot be edited"));
  message.text = text;
  message.modified = true;
  message.modifiedMs = call.state.nowMs();
  const Message edited = message;
  return Reply::json(succeeded(QStringLiteral("Message updated successfully"),
                               messageJson(edited, *call.state.messages.conversationOf(id), call.state)));
}

// Marks the message and empties its text but keeps the record in its conversation, so the id stays
// known to the store.
Reply deleteMessage(Call& call) {
  Message& message = ownMessage(call, requiredQueryInteger(call.request, QStringLiteral("messageid")));
  // Returning before any change keeps the time of the first deletion.
  if (message.deleted) return deletionAnswer(false, QStringLiteral("Message already deleted"));
  message.deleted = true;
  message.deletedMs = call.state.nowMs();
  message.text.clear();
  return deletionAnswer(true, QStringLiteral("Message deleted successfully"));
}

// The two users share one conversation, whichever of them asks, so its messages go for both.
// Having no conversation counts as success too.
Reply deleteAllWithUser(Call& call) {
  const QString partner = requiredQuery(call.request, QStringLiteral("userIdReceiver"));
  if (!call.state.users.find(partner)) refuse(404, QStringLiteral("User not found"));
  if (Conversation* conversation = call.state.messages.findDirect(call.caller->id, partner))
    call.state.messages.clear(*conversation);
  return deletionAnswer(true, QStringLiteral("All messages deleted successfully"));
}

// Membership is enough, admin or not, and the messages go for every member. A group without a
// conversation also answers with success.
Reply deleteAllInGroup(Call& call) {
  const Group* group = call.state.groups.find(requiredQuery(call.request, QStringLiteral("groupId")));
  if (!group) refuse(404, QStringLiteral("Group not found"));
  if (!group->member(call.caller->id)) refuse(403, QStringLiteral("You are not a member of this group"));
  if (Conversation* conversation = call.state.messages.findGroup(group->id)) call.state.messages.clear(*conversation);
  return deletionAnswer(true, QStringLiteral("All messages deleted successfully"));
}
}  // namespace

// The handlers dereference call.caller without a test and so depend on Access::Bearer having set
// it. Only editMessage() takes its id from call.tail, hence addWithId(); the others read theirs
// from the query or the body.
void addMessageEndpoints(Router& router) {
  const QString post = QStringLiteral("POST");
  router.add(post, QStringLiteral("/api/message/send-text"), Access::Bearer, sendText);
  router.add(post, QStringLiteral("/api/message/send-file"), Access::Bearer, sendFile);
  router.addWithId(post, QStringLiteral("/api/message/update-groupmessage"), Access::Bearer, editMessage);
  router.add(post, QStringLiteral("/api/message/deleteusermessage"), Access::Bearer, deleteMessage);
  router.add(post, QStringLiteral("/api/message/deleteallusermessage"), Access::Bearer, deleteAllWithUser);
  router.add(post, QStringLiteral("/api/message/deleteallgroupmessage"), Access::Bearer, deleteAllInGroup);
}

}  // namespace fake
