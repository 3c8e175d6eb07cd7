// The operations of conversations, messages and groups.
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "api/answer_reading.h"
#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "config/app_config.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "records/json_fields.h"
#include "support/failure.h"
#include "support/http.h"
#include "support/log.h"
#include "support/log_redaction.h"
#include "support/url_encoding.h"

namespace {

// Runs the conversation, message and group operations against the backend, nearly all through
// ApiClient with the token; only updateGroupMessage builds its own request. Reads and most changes
// log a failure and raise it again through logAndRaise. Sending, bulk deletion and member changes
// turn it into a result with status false, while createGroup, getAllUsersForGroup and
// getCommonGroups let it pass unlogged. Addresses are put together from parts already escaped,
// since this function only joins.
QString address(const QString& pathAndQuery) { return config::backendBaseUrl() + pathAndQuery; }

// Every value put into an address is escaped, so that an id such as "5&limit=1"
// stays one value instead of changing the path or the parameters.
QString escaped(const QString& value) { return url_encoding::component(value); }

// Yields only digits and perhaps a minus sign, so the result goes into an address without
// escaping.
QString decimal(qint64 value) { return QString::number(value); }

// Inside a catch block: logs the failure being handled as `operation`'s and raises it again.
[[noreturn]] void logAndRaise(const QString& operation) {
  // Needs an exception being handled: a bare throw without one ends the program through
  // std::terminate. As the function never returns, the coroutines calling it need no co_return
  // after it.
  logLine(operation + QStringLiteral(" error: ") + currentFailureText());
  throw;
}

// A pipeline call with the token whose failures are logged as `operation`'s.
QCoro::Task<QJsonValue> loggedCall(QString operation, QString method, QString url,
                                   std::optional<OrderedJson> body = std::nullopt) {
  // The await belongs inside the try block; a failure of a task merely handed on would not reach
  // this handler.
  try {
    co_return co_await ApiClient::callApi(std::move(method), std::move(url), true, std::move(body));
  } catch (...) {
    logAndRaise(operation);
  }
}

// Raises where toObject() would quietly give an empty object for a text or a list.
QJsonObject requiredObject(const QJsonValue& answer) {
  if (!answer.isObject()) throw JsonTypeError(QStringLiteral("the answer is not a JSON object"));
  return answer.toObject();
}

// The same rule for list entries: one of the wrong kind fails the whole list instead of becoming
// an empty record.
QJsonObject requiredElementObject(const QJsonValue& element) {
  if (!element.isObject()) throw JsonTypeError(QStringLiteral("an element of \"data\" is not a JSON object"));
  return element.toObject();
}

PlainResponse plainResponse(bool status, const QString& message) {
  PlainResponse response;
  response.status = status;
  response.message = message;
  return response;
}

QString messagePageAddress(const QString& path, const QString& chatId, int limit,
                           std::optional<qint64> beforeMessageId) {
  // For path "/api/chat/messages", chat "42", limit 20 and message 900 the address ends in
  // "/api/chat/messages/42?limit=20&beforeMessageId=900".
  QString url = address(path + QLatin1Char('/') + escaped(chatId) + QStringLiteral("?limit=") + decimal(limit));
  // Left out when no message is given. The test is for presence, so an id of 0 would still be
  // sent.
  if (beforeMessageId) url += QStringLiteral("&beforeMessageId=") + decimal(*beforeMessageId);
  return url;
}

// Every 2xx answer is success but one that states a refusal.
QCoro::Task<PlainResponse> deleteAll(QString url) {
  try {
    const QJsonValue answer = co_await ApiClient::callApi(http_method::post, std::move(url), true);
    // refusalOf yields a text only for a refusal; the second argument is the text to fall back on.
    if (const auto refusal = answer_reading::refusalOf(answer, QStringLiteral("Messages could not be deleted")))
      co_return plainResponse(false, *refusal);
    co_return plainResponse(true, QStringLiteral("All messages deleted successfully"));
  } catch (...) {
    co_return plainResponse(false, currentFailureText());
  }
}

// A member change yields the service's object as it is (one that says
// "status" or "success" false is the service's refusal, and its caller reads
// it so), and `doneMessage` for an empty answer; any other answer (a plain
// text, a list) is a failure result. It never raises.
QCoro::Task<QJsonObject> memberChange(QString path, OrderedJson body, QString doneMessage) {
  try {
    const QJsonValue answer = co_await ApiClient::callApi(http_method::post, address(path), true, std::move(body));
    // Null, undefined and an empty text all count as an answer without content, and so as done.
    const bool empty = answer.isNull() || answer.isUndefined() || (answer.isString() && answer.toString().isEmpty());
    if (empty) co_return QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("message"), doneMessage}};
    // For a text such as "ok" this throws, and the handler just below turns that into the failure
    // result.
    co_return requiredObject(answer);
  } catch (...) {
    co_return QJsonObject{{QStringLiteral("status"), false}, {QStringLiteral("message"), currentFailureText()}};
  }
}

// Serves both renaming and deleting a group, whose answers are read into the same model. An answer
// that is no object raises, and is logged like a failed request.
QCoro::Task<GroupNameUpdateModel> groupNameUpdate(QString operation, QString url) {
  try {
    const QJsonValue answer = co_await ApiClient::callApi(http_method::post, std::move(url), true);
    co_return GroupNameUpdateModel::fromJson(requiredObject(answer));
  } catch (...) {
    logAndRaise(operation);
  }
}

}  // namespace

QString GroupService::groupMembers(const QString& groupId) {
  return address(QStringLiteral("/api/group/members/") + escaped(groupId));
}

// --- chats and messages

QCoro::Task<QJsonValue> AuthApi::getHomeChats() {
  // Failures are logged under "getChats", not under the method's name, so search the log for that.
  return loggedCall(QStringLiteral("getChats"), http_method::get, address(QStringLiteral("/api/home/chats")));
}

QCoro::Task<QJsonValue> AuthApi::UserMessage(QString userId, int limit, std::optional<qint64> beforeMessageId) {
  // The limit is passed on unchecked, and the address is complete before the request starts.
  return loggedCall(QStringLiteral("UserMessage"), http_method::get,
                    messagePageAddress(QStringLiteral("/api/chat/messages"), userId, limit, beforeMessageId));
}

QCoro::Task<QJsonValue> AuthApi::groupMessages(QString groupId, int limit, std::optional<qint64> beforeMessageId) {
  return loggedCall(QStringLiteral("groupMessages"), http_method::get,
                    messagePageAddress(QStringLiteral("/api/group/messages"), groupId, limit, beforeMessageId));
}

QCoro::Task<PlainResponse> AuthApi::sendMessage(OrderedJson body) {
  try {
    const QJsonValue answer = co_await ApiClient::callApi(
        http_method::post, address(QStringLiteral("/api/message/send-text")), true, std::move(body));
    // Only a stated refusal fails: any other 2xx answer means the service
    // kept the message, and a text answer is its own word for that.
    if (const auto refusal = answer_reading::refusalOf(answer, QStringLiteral("Message could not be sent")))
      co_return plainResponse(false, *refusal);
    // The service's text becomes the message as it is.
    if (answer.isString()) co_return plainResponse(true, answer.toString());
    co_return plainResponse(true, QStringLiteral("Message sent"));
  } catch (...) {
    // Nothing is raised for a failed request, so the caller has to look at status.
    co_return plainResponse(false, currentFailureText());
  }
}

// The edit goes out on its own: the stored token as it is, no connectivity
// check and no renewal on 401.
QCoro::Task<QJsonValue> AuthApi::updateGroupMessage(qint64 messageId, QString newText) {
  try {
    logLine(QStringLiteral("Sending update for message ") + decimal(messageId));
    logLine(QStringLiteral("Message text: ") + newText);
    const std::optional<QString> token = storedAccessToken();

    // The number in the path is decimal and needs no escaping.
    QNetworkRequest request{QUrl(address(QStringLiteral("/api/message/update-groupmessage/") + decimal(messageId)))};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Without a stored token, or with an empty one, the request goes out with no Authorization
    // header instead of a bare "Bearer ".
    if (token && !token->isEmpty()) request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    // The body is a single JSON string, not an object: the text hi is sent as "hi" with its
    // quotes.
    const HttpAnswer answer = co_await awaitAnswer(httpClient().post(request, OrderedJson(newText).toJsonBytes()));
    // Must come before the status is read: the lines below dereference it without a test.
    requireAnswered(answer);

    // Parsed before the status is judged, so that the log line can mask a JSON answer. A body that
    // is not JSON gives no value here and does not raise yet.
    const std::optional<QJsonValue> json = parseJsonAnswer(answer.body, answer.utf8Body);
    logLine(QStringLiteral("Response Status: ") + decimal(*answer.status));
    logLine(QStringLiteral("Response Body: ") + (json ? redactedForLog(*json) : answer.body));
    // The body itself becomes the failure's text. This comes before requireJson, so an error page
    // that is not JSON is reported as a server failure and not as an unreadable answer.
    if (*answer.status < 200 || *answer.status > 299) throw MessageException(answer.body, FailureKind::Server);
    co_return requireJson(json);
  } catch (...) {
    logAndRaise(QStringLiteral("updateGroupMessage"));
  }
}

QCoro::Task<QJsonValue> AuthApi::deleteUserMessage(qint64 messageId) {
  // A POST without a body; the id is in the query.
  return loggedCall(QStringLiteral("deleteUserMessage"), http_method::post,
                    address(QStringLiteral("/api/message/deleteusermessage?messageid=") + decimal(messageId)));
}

QCoro::Task<PlainResponse> AuthApi::deleteAllUserMessages(QString otherUserId) {
  // The id is text from the caller, so unlike the numeric message ids it has to be escaped.
  // Failures come back as status false.
  return deleteAll(address(QStringLiteral("/api/message/deleteallusermessage?userIdReceiver=") + escaped(otherUserId)));
}

QCoro::Task<PlainResponse> AuthApi::deleteAllGroupMessages(QString groupId) {
  return deleteAll(address(QStringLiteral("/api/message/deleteallgroupmessage?groupId=") + escaped(groupId)));
}

// --- groups

QCoro::Task<QString> AuthApi::createGroup(OrderedJson body) {
  const QJsonValue answer = co_await ApiClient::callApi(http_method::post, address(QStringLiteral("/api/group/create")),
                                                        true, std::move(body));
  // Empty when the answer is no object; it is used only after the success test below.
  const QJsonObject object = answer.toObject();
  if (!answer_reading::succeeded(answer)) throw MessageException(QStringLiteral("Create group failed"));
  // The caller gets text whatever JSON kind "data" has.
  co_return json_fields::textFormOf(object.value(QStringLiteral("data")));
}

QCoro::Task<QList<Contact>> AuthApi::getAllUsersForGroup() {
  const QJsonValue answer =
      co_await ApiClient::callApi(http_method::get, address(QStringLiteral("/api/home/user-chats")), true);
  logLine(QStringLiteral("user-chats parsed response type: ") + jsonKindName(answer));
  const QJsonObject object = answer.toObject();
  const QJsonValue data = object.value(QStringLiteral("data"));
  QList<Contact> contacts;
  // A refusal or a missing list gives no contacts and does not raise; a failed request does raise,
  // at the await above.
  if (!answer_reading::succeeded(answer) || !data.isArray()) co_return contacts;
  for (const QJsonValue& element : data.toArray()) {
    // Checked before the chat type, so an entry that is no object fails the call even if it would
    // not have been a contact.
    const QJsonObject chat = requiredElementObject(element);
    // Keeps only chats whose type is exactly "USER". A chat without a type compares unequal and is
    // skipped.
    if (chat.value(QStringLiteral("chatType")) == QJsonValue(QStringLiteral("USER")))
      contacts.append(Contact::fromJson(chat));
  }
  co_return contacts;
}

QCoro::Task<QJsonValue> AuthApi::getGroupMembers(QString groupId) {
  const QString url = GroupService::groupMembers(groupId);
  logLine(QStringLiteral("Group members URL: ") + url);
  return loggedCall(QStringLiteral("getGroupMembers"), http_method::get, url);
}

// Raises on failure, whereas adding and removing members report it in the returned object.
QCoro::Task<QJsonValue> AuthApi::updateAdmin(OrderedJson body) {
  return loggedCall(QStringLiteral("updateAdmin"), http_method::post,
                    address(QStringLiteral("/api/group/groupadmin-member")), std::move(body));
}

QCoro::Task<QJsonObject> AuthApi::removeMember(OrderedJson body) {
  return memberChange(QStringLiteral("/api/group/remove-member"), std::move(body),
                      QStringLiteral("Member removed successfully"));
}

QCoro::Task<QJsonObject> AuthApi::addMember(OrderedJson body) {
  return memberChange(QStringLiteral("/api/group/add-member"), std::move(body),
                      QStringLiteral("Member added successfully"));
}

QCoro::Task<GroupNameUpdateModel> AuthApi::modifyGroupName(QString groupId, QString newName) {
  // The name is free text: without escaping, "A & B" would end the parameter at the & sign.
  return groupNameUpdate(QStringLiteral("modifyGroupName"),
                         address(QStringLiteral("/api/group/ModifyGroupName?GroupId=") + escaped(groupId) +
                                 QStringLiteral("&GroupName=") + escaped(newName)));
}

QCoro::Task<GroupNameUpdateModel> AuthApi::deleteChatGroup(QString groupId) {
  return groupNameUpdate(QStringLiteral("deleteChatGroup"),
                         address(QStringLiteral("/api/group/DeleteChatGroup?GroupId=") + escaped(groupId)));
}

QCoro::Task<QJsonValue> AuthApi::uploadGroupProfileImage(QString groupId, QString filePath) {
  const ApiClient::Fields files{{QStringLiteral("file"), filePath}};
  // The group id travels in the query, apart from the file's form field.
  const ApiClient::Fields query{{QStringLiteral("groupid"), groupId}};
  try {
    // Awaited here so that a failed upload is logged by the handler below.
    co_return co_await ApiClient::callMultipartApi(files, address(QStringLiteral("/api/group/upload-group-image")),
                                                   query);
  } catch (...) {
    logAndRaise(QStringLiteral("uploadGroupProfileImage"));
  }
}

QCoro::Task<QList<CommonGroups>> AuthApi::getCommonGroups(QString otherUserId) {
  const QJsonValue answer = co_await ApiClient::callApi(
      http_method::get, address(QStringLiteral("/api/group/my-groups?otherUserId=") + escaped(otherUserId)), true);
  const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
  // Raises where getAllUsersForGroup would return an empty list, so an empty result here means
  // that the service listed no groups. A "success" member is not looked at.
  if (!answer.isObject() || !data.isArray()) throw MessageException(QStringLiteral("Invalid common groups response"));
  QList<CommonGroups> groups;
  for (const QJsonValue& element : data.toArray())
    groups.append(CommonGroups::fromJson(requiredElementObject(element)));
  co_return groups;
}
