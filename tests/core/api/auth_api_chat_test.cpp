/*
 * Runs the chat and group operations of AuthApi against a fake backend and checks three things:
 * the request sent, the result or failure the caller gets, and the lines logged. The fixture signs
 * a user in, adds a partner and creates a group of the two, so each test starts from the same
 * small world. A test either lets the backend answer from its own state or injects an answer for
 * one path, then awaits the operation and looks at the recorded requests, the backend's state and
 * the captured log. Requests add up until clearRequests(), so a check for exactly one request has
 * to come before a second call to the same path, or after a clear.
 */
#include <functional>
#include <span>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QUrl>

#include "api/auth_api.h"
#include "config/app_config.h"
#include "core/api/api_paths.h"
#include "demo_files.h"
#include "network/network_service.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/log_capture.h"

namespace {

// The paths are written out as literals, so an address changed in the client makes these tests
// fail. Upper and lower case are mixed and belong to the address.
const QString kUserChats = QStringLiteral("/api/home/user-chats");
const QString kSendText = QStringLiteral("/api/message/send-text");
const QString kDeleteOne = QStringLiteral("/api/message/deleteusermessage");
const QString kDeleteAllUser = QStringLiteral("/api/message/deleteallusermessage");
const QString kDeleteAllGroup = QStringLiteral("/api/message/deleteallgroupmessage");
const QString kCreateGroup = QStringLiteral("/api/group/create");
const QString kAdmin = QStringLiteral("/api/group/groupadmin-member");
const QString kRemoveMember = QStringLiteral("/api/group/remove-member");
const QString kAddMember = QStringLiteral("/api/group/add-member");
const QString kRename = QStringLiteral("/api/group/ModifyGroupName");
const QString kDeleteGroup = QStringLiteral("/api/group/DeleteChatGroup");
const QString kGroupImage = QStringLiteral("/api/group/upload-group-image");
const QString kCommonGroups = QStringLiteral("/api/group/my-groups");

using Query = QList<QPair<QString, QString>>;

// QJsonObject keeps its keys sorted, so the text is the same on every call:
// {"success":false,"message":"x"} becomes {"message":"x","success":false}. The member tests rely
// on this when they use the text both as the answer and inside the expected message.
QByteArray compact(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

// A task of any result, for tables of operations.
template <typename T>
QCoro::Task<> discarded(QCoro::Task<T> task) {
  // Only the result is dropped. An exception passes through to whoever awaits the outer task,
  // which the failure table needs. The task is taken by value, so this coroutine keeps it alive
  // until it ends.
  co_await std::move(task);
}

// A task that ends well whatever the operation did.
template <typename T>
QCoro::Task<> settled(QCoro::Task<T> task) {
  // For tests that look only at the request sent. The backend may well refuse a made-up id, and
  // that failure must not end the test.
  try {
    co_await std::move(task);
  } catch (...) {
  }
}

// The failure text a task ends with, or "" when it succeeds.
template <typename T>
QString failureTextOf(QCoro::Task<T> task) {
  // Relies on awaitTask raising the task's exception again in the caller. An empty text stands for
  // success, so callers compare with a full, non-empty text; an exception not derived from
  // std::exception is not caught here.
  try {
    awaitTask(std::move(task));
    return {};
  } catch (const std::exception& error) {
    return failureText(error);
  }
}

// An answer the backend gives to an operation that yields a PlainResponse, and that result.
struct PlainCase {
  // The HTTP status of the answer, not to be confused with PlainResponse::status, which is a bool
  // and is compared with `succeeded` below.
  int status;
  QByteArray answer;
  bool succeeded;
  QString message;
};

// Takes a function and not a task, because a task runs once and each case needs a fresh operation
// that meets its own injected answer.
void expectPlainResults(fake::FakeBackend& backend, const QString& path,
                        const std::function<QCoro::Task<PlainResponse>()>& call, std::span<const PlainCase> cases) {
  for (const PlainCase& c : cases) {
    SCOPED_TRACE(path.toStdString() + " answered " + c.answer.toStdString());
    // The answer has to be in place before call() is evaluated: a QCoro task starts running when
    // it is created, not when it is awaited.
    backend.injectFault(path, fake::Fault::answer(c.status, c.answer));
    const PlainResponse response = awaitTask(call());
    EXPECT_EQ(response.status, c.succeeded);
    EXPECT_EQ(response.message, c.message);
  }
}

// Keeps the ids and the token of the signed-in user that the expected requests are built from,
// with helpers to fill the backend and to check what was sent.
class ChatApiTest : public ClientTest {
 protected:
  // The order matters. The base class sets up first, signing in leaves the access token in the
  // store, and only then can the token be read; the optional is dereferenced unchecked, so it must
  // be there. The partner has to exist before the group that lists them as a member.
  void SetUp() override {
    ClientTest::SetUp();
    me = signIn();
    bearer = "Bearer " + store->getString(QStringLiteral("accessToken"))->toUtf8();
    partner = addUser(QStringLiteral("Ravi"), QStringLiteral("9123456780"));
    groupId = state().groups.create(QStringLiteral("Team"), me, {partner}, state().nowMs()).id;
  }

  // Returns the id the backend holds for the user, which the tests put into addresses and bodies.
  // Passing an id fixes it, as the read test does with "17". The fixed last name shows up again in
  // chat titles such as "Zoya Kumar".
  QString addUser(const QString& firstName, const QString& mobileNo, const QString& id = {}) {
    fake::User user;
    user.id = id;
    user.firstName = firstName;
    user.lastName = QStringLiteral("Kumar");
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user).id;
  }

  // Each message is sent a millisecond after the one before.
  qint64 addMessage(const QString& text, const QString& to, bool inGroup = false) {
    // The sender is the signed-in user in every case; `inGroup` decides whether `to` is taken as a
    // group id or as a user id.
    fake::Message message;
    message.senderId = me;
    (inGroup ? message.groupId : message.receiverId) = to;
    message.text = text;
    // The counter is raised before it is added, so the first message gets now + 1 and the second
    // now + 2. The times differ even when the clock has not moved between two calls, and the tests
    // on chat order depend on that.
    message.sentMs = state().nowMs() + ++m_messagesSent;
    return state().messages.append(message).id;
  }

  // The space in the file name is deliberate input for the upload test, which looks for the name
  // in the multipart header. The QFile is closed when the function returns, so the bytes are on
  // disk before an upload reads them.
  QString pictureFile() {
    const QString path = m_pictures.filePath(QStringLiteral("team photo.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(fake::solidPng(4, 4, Qt::darkCyan)) < 0)
      ADD_FAILURE() << "no picture";
    return path;
  }

  // The one request sent to `path`, checked for its method, raw query, token and body.
  void expectOneRequest(const QString& path, const QString& method, const QString& query, const QByteArray& body = {}) {
    // The count is asserted first because front() on an empty list is undefined. A failed ASSERT
    // leaves only this helper, so the calling test goes on. An omitted body means that the request
    // must have had an empty one.
    const auto requests = sentTo(path);
    ASSERT_EQ(requests.size(), 1u) << path.toStdString();
    const fake::RecordedRequest& request = requests.front();
    EXPECT_EQ(request.method, method) << path.toStdString();
    EXPECT_EQ(request.query, query) << path.toStdString();
    EXPECT_EQ(request.header("Authorization"), bearer) << path.toStdString();
    EXPECT_EQ(request.body, body) << path.toStdString();
  }

  // Checks that NetworkService has already taken in the report, since an operation started before
  // that would still be sent. A test gets back online by reporting Wifi.
  void goOffline() {
    fakes.connectivity->report({platform::ConnectionKind::None});
    ASSERT_FALSE(NetworkService::to()->isConnected());
  }

  // Id of the signed-in user, who creates the groups and sends the messages added by the helpers.
  QString me;
  // The whole header value including the "Bearer " prefix, ready to compare with the Authorization
  // header.
  QByteArray bearer;
  QString partner;
  QString groupId;

 private:
  // Removed together with the fixture, so a path from pictureFile() is good only within its own
  // test.
  QTemporaryDir m_pictures;
  qint64 m_messagesSent = 0;
};

}  // namespace

// For each read, checks the address, the token and that the JSON answer comes back whole, with its
// success and message members still around the data. The page limit is sent in the query, and
// beforeMessageId appears there only when the caller passes one: "limit=200" against
// "limit=200&beforeMessageId=905".
TEST_F(ChatApiTest, ReadsAskForTheirAddressesWithTheTokenAndYieldTheAnswerAsItIs) {
  const QString seventeen = addUser(QStringLiteral("Mira"), QStringLiteral("9000000017"), QStringLiteral("17"));
  addMessage(QStringLiteral("hello"), partner);
  addMessage(QStringLiteral("to the team"), groupId, true);
  struct Case {
    std::function<QCoro::Task<QJsonValue>()> call;
    QString path;
    QString query;
    QString message;
  };
  // The rows hold lambdas and not tasks; a task would send its request while the table is being
  // built, before clearRequests() runs for its row.
  const Case cases[] = {
      {[] { return AuthApi::getHomeChats(); }, kChats, {}, "Chats fetched successfully"},
      {[&] { return AuthApi::UserMessage(seventeen, 200); }, "/api/chat/messages/17", "limit=200",
       "Messages fetched successfully"},
      {[&] { return AuthApi::UserMessage(partner, 200, 905); }, "/api/chat/messages/" + partner,
       "limit=200&beforeMessageId=905", "Messages fetched successfully"},
      {[&] { return AuthApi::groupMessages(groupId, 50); }, "/api/group/messages/" + groupId, "limit=50",
       "Messages fetched successfully"},
      {[&] { return AuthApi::getGroupMembers(groupId); },
       "/api/group/members/" + groupId,
       {},
       "Group members fetched successfully"},
  };
  for (const Case& c : cases) {
    backend().clearRequests();
    const QJsonObject answer = awaitTask(c.call()).toObject();
    EXPECT_EQ(answer.value("success"), true) << c.path.toStdString();
    EXPECT_EQ(answer.value("message").toString(), c.message) << c.path.toStdString();
    expectOneRequest(c.path, "GET", c.query);
  }

  // Two chats are expected, as Mira has no messages. The direct message was sent at +1 ms and the
  // group message at +2 ms, so the group comes first.
  const QJsonArray chats = awaitTask(AuthApi::getHomeChats()).toObject().value("data").toArray();
  ASSERT_EQ(chats.size(), 2);
  EXPECT_EQ(chats[0].toObject().value("lastMessage").toString(), QStringLiteral("to the team"));
  const QJsonArray page = awaitTask(AuthApi::UserMessage(partner, 200)).toObject().value("data").toArray();
  ASSERT_EQ(page.size(), 1);
  EXPECT_EQ(page[0].toObject().value("messageText").toString(), QStringLiteral("hello"));
  const QJsonObject group = awaitTask(AuthApi::getGroupMembers(groupId)).toObject().value("data").toObject();
  // The creator counts as a member: the signed-in user and the partner make two.
  EXPECT_EQ(group.value("groupMembersList").toArray().size(), 2);
}

// The first check covers how the full address is built and sends nothing. The second needs both
// lines in this order, so the address is in the log even if the request that follows fails.
TEST_F(ChatApiTest, GroupMembersAddressIsLoggedBeforeItIsAsked) {
  EXPECT_EQ(GroupService::groupMembers(QStringLiteral("2001")),
            config::backendBaseUrl() + QStringLiteral("/api/group/members/2001"));
  LogCapture log;
  awaitTask(AuthApi::getGroupMembers(groupId));
  const QString url = GroupService::groupMembers(groupId);
  EXPECT_TRUE(log.containsInOrder({"Group members URL: " + url, " API Call: " + url}));
}

// Each operation gets the same 500 answer and must raise "Exception: " followed by the body as it
// came. Three rows have no name to log: there the pipeline's own error line appears and no
// operation adds a second one.
TEST_F(ChatApiTest, FailuresReachTheCallerUnchangedAndAreLoggedUnderTheOperationsName) {
  struct Case {
    const char* logName;  // nullptr: the operation only raises
    QString faultPath;
    std::function<QCoro::Task<>()> call;
    // False for updateGroupMessage alone, which sends its request without the shared pipeline and
    // so leaves no " API Error: " line.
    bool throughPipeline = true;
  };
  // Only two members are needed here, because the injected 500 decides the outcome whatever the
  // body says.
  const OrderedJson adminBody = OrderedJson::object().add("GroupId", groupId).add("UserId", partner);
  const Case cases[] = {
      {"getChats", kChats, [] { return discarded(AuthApi::getHomeChats()); }},
      {"UserMessage", "/api/chat/messages/" + partner, [&] { return discarded(AuthApi::UserMessage(partner, 200)); }},
      {"groupMessages", "/api/group/messages/" + groupId,
       [&] { return discarded(AuthApi::groupMessages(groupId, 200)); }},
      {"deleteUserMessage", kDeleteOne, [] { return discarded(AuthApi::deleteUserMessage(5)); }},
      {"getGroupMembers", "/api/group/members/" + groupId,
       [&] { return discarded(AuthApi::getGroupMembers(groupId)); }},
      {"updateAdmin", kAdmin, [&] { return discarded(AuthApi::updateAdmin(adminBody)); }},
      {"modifyGroupName", kRename, [&] { return discarded(AuthApi::modifyGroupName(groupId, "New")); }},
      {"deleteChatGroup", kDeleteGroup, [&] { return discarded(AuthApi::deleteChatGroup(groupId)); }},
      {"updateGroupMessage", "/api/message/update-groupmessage/5",
       [] { return discarded(AuthApi::updateGroupMessage(5, "edited")); }, false},
      {nullptr, kCreateGroup, [] { return discarded(AuthApi::createGroup(OrderedJson::object())); }},
      {nullptr, kUserChats, [] { return discarded(AuthApi::getAllUsersForGroup()); }},
      {nullptr, kCommonGroups, [&] { return discarded(AuthApi::getCommonGroups(partner)); }},
  };
  const QByteArray refusal = R"({"success":false,"message":"broken"})";
  const QString expected = "Exception: " + QString::fromUtf8(refusal);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faultPath.toStdString());
    // Injected before c.call(), since calling the lambda already starts the operation.
    backend().injectFault(c.faultPath, fake::Fault::answer(500, refusal));
    // A new capture for each row, so that last() and the absence check see only the lines of this
    // operation.
    LogCapture log;
    EXPECT_EQ(failureTextOf(c.call()), expected);
    EXPECT_EQ(log.contains(" API Error: " + expected), c.throughPipeline);
    if (c.logName)
      EXPECT_EQ(log.lines().last(), QString::fromLatin1(c.logName) + " error: " + expected);
    else
      EXPECT_FALSE(log.anyContains(" error: Exception"));
  }

  // The picture upload yields any JSON answer, so only a body that is not JSON fails it.
  backend().injectFault(kGroupImage, fake::Fault::answer(500, "broken"));
  LogCapture log;
  // The status was 500, yet the text comes from the JSON parser: the upload does not turn the
  // status into a failure, unlike the operations in the table above.
  const QString notJson = QStringLiteral("Exception: FormatException: the answer is not JSON");
  EXPECT_EQ(failureTextOf(AuthApi::uploadGroupProfileImage(groupId, pictureFile())), notJson);
  EXPECT_EQ(log.lines().last(), "uploadGroupProfileImage error: " + notJson);
}

// Two refusals that come from the pipeline and not from an answer to the operation itself.
// Offline, nothing reaches the backend. With a 401 that stays and a renewal that is refused as
// well, the session ends and the user is taken to the login page.
TEST_F(ChatApiTest, PipelineRefusalsAndAnEndedSessionPassThroughUnchanged) {
  goOffline();
  EXPECT_EQ(failureTextOf(AuthApi::getHomeChats()), QStringLiteral("Exception: No internet connection"));
  EXPECT_EQ(failureTextOf(AuthApi::getCommonGroups(partner)), QStringLiteral("Exception: No internet connection"));
  EXPECT_TRUE(backend().requests().empty());

  fakes.connectivity->report({platform::ConnectionKind::Wifi});
  // always() keeps the 401 in force, so trying the request again cannot succeed. The renewal is
  // refused too, which leaves the end of the session as the only outcome.
  backend().injectFault(kChats, fake::Fault::answer(401).always());
  backend().injectFault(kRenewal, fake::Fault::answer(401));
  EXPECT_EQ(failureTextOf(AuthApi::getHomeChats()), QStringLiteral("Exception: Session expired. Please login again."));
  EXPECT_EQ(navigator->currentRouteName(), QStringLiteral("/login"));
}

// sendMessage reports through its PlainResponse and does not raise, even for a 4xx or 5xx answer
// or without a connection. The table fixes where the line between sent and not sent lies.
TEST_F(ChatApiTest, SendMessagePostsTheCallersBodyAndCountsEveryAnswerButAStatedRefusalAsSent) {
  const qint64 repliedTo = addMessage(QStringLiteral("question"), partner);
  // OrderedJson writes members in the order they were added, which lets the test compare the body
  // byte for byte. The reply id goes out as a number without quotes, and the empty groupId is sent
  // and not left out.
  const OrderedJson body = OrderedJson::object()
                               .add("messageText", "answer \"quoted\"")
                               .add("chatType", "USER")
                               .add("receiverId", partner)
                               .add("groupId", "")
                               .add("replyToMessageId", repliedTo);
  const PlainResponse sent = awaitTask(AuthApi::sendMessage(body));
  EXPECT_TRUE(sent.status);
  EXPECT_EQ(sent.message, QStringLiteral("Message sent"));
  expectOneRequest(kSendText, "POST", {},
                   QStringLiteral(R"({"messageText":"answer \"quoted\"","chatType":"USER","receiverId":"%1",)"
                                  R"("groupId":"","replyToMessageId":%2})")
                       .arg(partner)
                       .arg(repliedTo)
                       .toUtf8());
  const auto newest = state().messages.findDirect(me, partner)->newest();
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->text, QStringLiteral("answer \"quoted\""));
  EXPECT_EQ(newest->replyTo, repliedTo);

  // Only a boolean false under "success" or "status" refuses: the string "false" still counts as
  // sent. An object with "success":true gives the fixed "Message sent" and not its own text, while
  // the plain text "queued" is passed on. A refusal without a message, {"status":false}, gets
  // "Message could not be sent". A 400 or 503 gives "Exception: " and the raw body.
  const PlainCase cases[] = {
      // A 2xx answer that states nothing means the message was kept: taking it
      // for a failure would have the user send it a second time. A text
      // answer is the service's own word for it.
      {200, "", true, ""},
      {204, "", true, ""},
      {200, "queued", true, "queued"},
      {201, "Message sent to Ravi", true, "Message sent to Ravi"},
      {200, "[1]", true, "Message sent"},
      {200, "null", true, "Message sent"},
      {200, "{}", true, "Message sent"},
      {200, R"({"success":true,"message":"Message sent successfully"})", true, "Message sent"},
      {201, R"({"message":"no success member"})", true, "Message sent"},
      {200, R"({"success":"false"})", true, "Message sent"},
      // A refusal the service states is never shown as sent.
      {200, R"({"success":false,"message":"You are blocked"})", false, "You are blocked"},
      {200, R"({"status":false})", false, "Message could not be sent"},
      {400, R"({"success":false,"message":"\"messageText\" is required"})", false,
       R"(Exception: {"success":false,"message":"\"messageText\" is required"})"},
      {503, R"({"success":false,"message":"Service busy"})", false,
       R"(Exception: {"success":false,"message":"Service busy"})"},
  };
  expectPlainResults(
      backend(), kSendText, [&] { return AuthApi::sendMessage(body); }, cases);

  // Being offline is also returned as a result here, whereas getHomeChats raises the same text.
  goOffline();
  const PlainResponse offline = awaitTask(AuthApi::sendMessage(body));
  EXPECT_FALSE(offline.status);
  EXPECT_EQ(offline.message, QStringLiteral("Exception: No internet connection"));
}

// Both operations share one wording and one set of rules, so a single table serves them. Unlike
// sendMessage, a plain text answer such as "done" does not become the message; the fixed success
// text is used.
TEST_F(ChatApiTest, DeleteAllsClearTheConversationAndReportFailuresAsResults) {
  addMessage(QStringLiteral("one"), partner);
  addMessage(QStringLiteral("two"), groupId, true);
  const PlainResponse direct = awaitTask(AuthApi::deleteAllUserMessages(partner));
  const PlainResponse group = awaitTask(AuthApi::deleteAllGroupMessages(groupId));
  for (const PlainResponse& response : {direct, group}) {
    EXPECT_TRUE(response.status);
    EXPECT_EQ(response.message, QStringLiteral("All messages deleted successfully"));
  }
  // The two name their target differently in the query, userIdReceiver for a person and groupId
  // for a group, and send no body.
  expectOneRequest(kDeleteAllUser, "POST", "userIdReceiver=" + partner);
  expectOneRequest(kDeleteAllGroup, "POST", "groupId=" + groupId);
  // The conversation is still found after the deletion and is merely empty, so the pointer may be
  // followed.
  EXPECT_TRUE(state().messages.findDirect(me, partner)->isEmpty());
  EXPECT_TRUE(state().messages.findGroup(groupId)->isEmpty());

  // The answer is not read, but for a refusal the service states.
  const PlainCase cases[] = {
      {200, "done", true, "All messages deleted successfully"},
      {204, "", true, "All messages deleted successfully"},
      {200, "[1]", true, "All messages deleted successfully"},
      {200, "null", true, "All messages deleted successfully"},
      {200, "{}", true, "All messages deleted successfully"},
      {200, R"({"success":true})", true, "All messages deleted successfully"},
      {200, R"({"status":false,"message":"Nothing to delete"})", false, "Nothing to delete"},
      {200, R"({"success":false})", false, "Messages could not be deleted"},
      {500, "Token expired", false, "Exception: Token expired"},
      {503, R"({"success":false,"message":"Service busy"})", false,
       R"(Exception: {"success":false,"message":"Service busy"})"},
  };
  // The injected answer belongs to one path, so the table is run once for each operation.
  expectPlainResults(
      backend(), kDeleteAllUser, [&] { return AuthApi::deleteAllUserMessages(partner); }, cases);
  expectPlainResults(
      backend(), kDeleteAllGroup, [&] { return AuthApi::deleteAllGroupMessages(groupId); }, cases);
}

TEST_F(ChatApiTest, DeleteOneMessageSendsItsIdInDecimalAndYieldsTheAnswer) {
  const qint64 id = addMessage(QStringLiteral("oops"), partner);
  const QJsonObject answer = awaitTask(AuthApi::deleteUserMessage(id)).toObject();
  // QJsonObject comparison ignores the order in which members were written.
  EXPECT_EQ(answer, (QJsonObject{{"status", true}, {"message", "Message deleted successfully"}}));
  expectOneRequest(kDeleteOne, "POST", "messageid=" + QString::number(id));
  // The message stays in the conversation and is marked as deleted, so it can still be looked up
  // by its id.
  EXPECT_TRUE(state().messages.findDirect(me, partner)->message(id)->deleted);

  // A local copy's id is the clock in milliseconds: every digit goes out.
  backend().clearRequests();
  // No such message exists in the backend, so the answer is injected and only the query is of
  // interest.
  backend().injectFault(kDeleteOne, fake::Fault::answer(200, "{}"));
  // 1718000123456 does not fit into 32 bits, and as a double in Qt's default format it would be
  // written 1.718e+12. The expected query shows that neither happens on the way.
  awaitTask(AuthApi::deleteUserMessage(1'718'000'123'456));
  EXPECT_EQ(sentTo(kDeleteOne).front().query, QStringLiteral("messageid=1718000123456"));
}

// updateGroupMessage takes its own way to the backend: it uses the stored token but makes no
// connectivity check, tries no renewal on 401 and writes its own log lines. A change that moved it
// into the shared pipeline would break several checks below.
TEST_F(ChatApiTest, TheEditSendsOneJsonStringWithTheStoredTokenAndNeverRenews) {
  const qint64 id = addMessage(QStringLiteral("Helo"), groupId, true);
  const QString path = "/api/message/update-groupmessage/" + QString::number(id);
  LogCapture log;
  const QJsonObject answer = awaitTask(AuthApi::updateGroupMessage(id, QStringLiteral("Hello"))).toObject();
  EXPECT_EQ(answer.value("message").toString(), QStringLiteral("Message updated successfully"));
  EXPECT_EQ(answer.value("data").toObject().value("messageText").toString(), QStringLiteral("Hello"));
  // The whole body is one JSON string with its quotes, "Hello", and not an object with a member
  // for the text.
  expectOneRequest(path, "POST", {}, "\"Hello\"");
  EXPECT_EQ(sentTo(path).front().header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(state().messages.findGroup(groupId)->message(id)->text, QStringLiteral("Hello"));
  EXPECT_TRUE(log.containsInOrder(
      {"Sending update for message " + QString::number(id), "Message text: Hello", "Response Status: 200"}));
  EXPECT_TRUE(log.anyContains(QStringLiteral(R"(Response Body: {"data":{)")));
  // The shared pipeline logs " API Call: " for a request, as the group members test shows, so its
  // absence tells that the edit did not go through it.
  EXPECT_FALSE(log.anyContains(QStringLiteral(" API Call: ")));

  // Quotes and line breaks are escaped inside the one string.
  backend().clearRequests();
  // The line break in the C++ string is one character and must arrive as backslash and n. The
  // expected value is a raw string, so its backslashes are the bytes sent.
  awaitTask(AuthApi::updateGroupMessage(id, QStringLiteral("say \"hi\"\nnow")));
  EXPECT_EQ(sentTo(path).front().body, QByteArray(R"("say \"hi\"\nnow")"));

  // No connectivity check.
  goOffline();
  // Without clearing, the two earlier edits to this path, one of them already cleared, would leave
  // one request too many for the count below.
  backend().clearRequests();
  awaitTask(AuthApi::updateGroupMessage(id, QStringLiteral("offline edit")));
  EXPECT_EQ(sentTo(path).size(), 1u);

  // 401 is raised with its body as it came; no renewal is tried.
  fakes.connectivity->report({platform::ConnectionKind::Wifi});
  backend().injectFault(path, fake::Fault::answer(401, R"({"success":false,"message":"Unauthorized"})"));
  // Drops the lines of the earlier edits, so that the last line checked below comes from this
  // failure.
  log.clear();
  const QString unauthorized = QStringLiteral(R"(Exception: {"success":false,"message":"Unauthorized"})");
  EXPECT_EQ(failureTextOf(AuthApi::updateGroupMessage(id, QStringLiteral("x"))), unauthorized);
  EXPECT_TRUE(sentTo(kRenewal).empty());
  EXPECT_EQ(log.lines().last(), "updateGroupMessage error: " + unauthorized);

  // A 2xx body that is not JSON fails.
  backend().injectFault(path, fake::Fault::answer(200, "updated"));
  EXPECT_EQ(failureTextOf(AuthApi::updateGroupMessage(id, QStringLiteral("x"))),
            QStringLiteral("Exception: FormatException: the answer is not JSON"));
}

// The answer's body is logged after the token value has been replaced by ***. The line is also
// written anew from the parsed JSON: "success" came first in the answer, but "data" comes first in
// the log, as the keys are sorted.
TEST_F(ChatApiTest, TheEditsLoggedAnswerCarriesNoSecret) {
  const qint64 id = addMessage(QStringLiteral("text"), partner);
  backend().injectFault("/api/message/update-groupmessage/" + QString::number(id),
                        fake::Fault::answer(200, R"({"success":true,"data":{"accessToken":"tok-123"}})"));
  LogCapture log;
  awaitTask(AuthApi::updateGroupMessage(id, QStringLiteral("new")));
  EXPECT_TRUE(log.contains(QStringLiteral(R"(Response Body: {"data":{"accessToken":"***"},"success":true})")));
  EXPECT_FALSE(log.anyContains(QStringLiteral("tok-123")));
}

// createGroup yields only an id, so every answer that is not an object with "success":true has to
// end as a failure.
TEST_F(ChatApiTest, CreateGroupYieldsTheNewIdAsTextOnlyForASuccessfulObject) {
  const QString third = addUser(QStringLiteral("Zoya"), QStringLiteral("9555555555"));
  const OrderedJson body =
      OrderedJson::object().add("groupName", "Trip").add("memberIds", OrderedJson::list({partner, third}));
  const QString id = awaitTask(AuthApi::createGroup(body));
  expectOneRequest(kCreateGroup, "POST", {},
                   QStringLiteral(R"({"groupName":"Trip","memberIds":["%1","%2"]})").arg(partner, third).toUtf8());
  const fake::Group* created = state().groups.find(id);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->name, QStringLiteral("Trip"));
  // Two ids were sent and three members are stored, as the creator is added to them.
  EXPECT_EQ(created->members.size(), 3u);

  struct Case {
    QByteArray answer;
    // Null and empty QString differ here: {} in a row is null and marks a failure, which is why
    // the loop asks isNull().
    QString id;  // null: fails with "Create group failed"
  };
  // A numeric id becomes text, 12 to "12". A success without "data" yields the four letters "null"
  // as the id and does not fail. A refusal fails although it carries data, and so does an object
  // that has "data" but no "success".
  const Case cases[] = {
      {R"({"success":true,"data":12})", "12"},
      {R"({"success":true,"data":"g-7"})", "g-7"},
      {R"({"success":true})", "null"},
      {R"({"success":false,"message":"Name taken","data":"3"})", {}},
      {R"({"data":"3"})", {}},
      {R"(["3"])", {}},
      {"created", {}},
  };
  for (const Case& c : cases) {
    backend().injectFault(kCreateGroup, fake::Fault::answer(200, c.answer));
    if (c.id.isNull())
      EXPECT_EQ(failureTextOf(AuthApi::createGroup(body)), QStringLiteral("Exception: Create group failed"))
          << c.answer.toStdString();
    else
      EXPECT_EQ(awaitTask(AuthApi::createGroup(body)), c.id) << c.answer.toStdString();
  }
}

// Builds the contacts from the user-chats answer: one-to-one chats are kept, groups are dropped
// and the backend's order stays. The chat with Zoya has the latest message and comes first; the
// group message sent in between leaves no entry.
TEST_F(ChatApiTest, GroupCandidatesAreTheOneToOneChatsInTheirOrder) {
  const QString third = addUser(QStringLiteral("Zoya"), QStringLiteral("9555555555"));
  addMessage(QStringLiteral("first"), partner);
  addMessage(QStringLiteral("group"), groupId, true);
  addMessage(QStringLiteral("latest"), third);
  LogCapture log;
  const QList<Contact> contacts = awaitTask(AuthApi::getAllUsersForGroup());
  expectOneRequest(kUserChats, "GET", {});
  EXPECT_TRUE(log.contains(QStringLiteral("user-chats parsed response type: object")));
  ASSERT_EQ(contacts.size(), 2);
  EXPECT_EQ(contacts[0].chatId, third);
  EXPECT_EQ(contacts[0].title, QStringLiteral("Zoya Kumar"));
  EXPECT_EQ(contacts[0].lastMessage, QStringLiteral("latest"));
  EXPECT_EQ(contacts[1].chatId, partner);

  // Only the exact chatType "USER" is kept, so of these three chats the group and the lower case
  // "user" fall out. The one left has no title, last message or image, and gets "Unknown",
  // "Available" and no image.
  backend().injectFault(kUserChats,
                        fake::Fault::answer(200, R"({"success":true,"data":[{"chatId":"9","chatType":"USER"},)"
                                                 R"({"chatId":"2001","chatType":"GROUP","title":"G"},)"
                                                 R"({"chatId":"8","chatType":"user","title":"lower case"}]})"));
  const QList<Contact> defaults = awaitTask(AuthApi::getAllUsersForGroup());
  ASSERT_EQ(defaults.size(), 1);
  EXPECT_EQ(defaults[0].chatId, QStringLiteral("9"));
  EXPECT_EQ(defaults[0].title, QStringLiteral("Unknown"));
  EXPECT_EQ(defaults[0].lastMessage, QStringLiteral("Available"));
  EXPECT_EQ(defaults[0].image, std::nullopt);

  struct Case {
    QByteArray answer;
    QString kind;
    bool fails;
  };
  // The shape of the answer decides between an empty list and a failure. A refusal, "data" that is
  // not a list, a bare list or plain text all yield no contacts. Once there is a list under a
  // successful answer, a wrong type inside it raises a type error: an entry that is a string, or a
  // number as chatId or title.
  const Case cases[] = {
      {R"({"success":false,"data":[{"chatId":"9","chatType":"USER"}]})", "object", false},
      {R"({"success":true,"data":{"chatId":"9","chatType":"USER"}})", "object", false},
      {R"([{"chatId":"9","chatType":"USER"}])", "list", false},
      {"not json", "text", false},
      {R"({"success":true,"data":["9"]})", "object", true},
      {R"({"success":true,"data":[{"chatId":9,"chatType":"USER"}]})", "object", true},
      {R"({"success":true,"data":[{"chatId":"9","chatType":"USER","title":5}]})", "object", true},
  };
  for (const Case& c : cases) {
    backend().injectFault(kUserChats, fake::Fault::answer(200, c.answer));
    log.clear();
    if (c.fails) {
      EXPECT_TRUE(failureTextOf(AuthApi::getAllUsersForGroup()).startsWith(QStringLiteral("type error: ")))
          << c.answer.toStdString();
    } else {
      EXPECT_TRUE(awaitTask(AuthApi::getAllUsersForGroup()).isEmpty()) << c.answer.toStdString();
    }
    // Checked for failing rows as well, so the kind of answer has to be logged before the entries
    // are converted.
    EXPECT_TRUE(log.contains("user-chats parsed response type: " + c.kind)) << c.answer.toStdString();
  }
}

// The body keeps the caller's order: GroupId, UserId, IsAdmin, SenderId. A QJsonObject would sort
// it and put IsAdmin second, which the byte comparison would catch.
TEST_F(ChatApiTest, AdministratorChangeSendsTheBodyInOrderAndYieldsTheAnswer) {
  const OrderedJson body =
      OrderedJson::object().add("GroupId", groupId).add("UserId", partner).add("IsAdmin", true).add("SenderId", me);
  const QJsonObject answer = awaitTask(AuthApi::updateAdmin(body)).toObject();
  EXPECT_EQ(answer.value("message").toString(), QStringLiteral("Member is now a group admin"));
  expectOneRequest(kAdmin, "POST", {},
                   QStringLiteral(R"({"GroupId":"%1","UserId":"%2","IsAdmin":true,"SenderId":"%3"})")
                       .arg(groupId, partner, me)
                       .toUtf8());
  EXPECT_TRUE(state().groups.find(groupId)->isAdmin(partner));
}

// Both operations give back a JSON object in every case, so a caller tells the outcome from its
// members and needs no catch. The third user is added first, which gives the removal a member to
// remove.
TEST_F(ChatApiTest, MemberChangesYieldTheServicesObjectOrAStatusResultAndNeverRaise) {
  const QString third = addUser(QStringLiteral("Zoya"), QStringLiteral("9555555555"));
  const OrderedJson addBody = OrderedJson::object().add("GroupId", groupId).add("UserId", third);
  const OrderedJson removeBody = OrderedJson::object().add("GroupId", groupId).add("UserId", third).add("SenderId", me);
  EXPECT_EQ(awaitTask(AuthApi::addMember(addBody)),
            (QJsonObject{{"status", true}, {"message", "Member added successfully"}}));
  expectOneRequest(kAddMember, "POST", {},
                   QStringLiteral(R"({"GroupId":"%1","UserId":"%2"})").arg(groupId, third).toUtf8());
  EXPECT_NE(state().groups.find(groupId)->member(third), nullptr);
  EXPECT_EQ(awaitTask(AuthApi::removeMember(removeBody)),
            (QJsonObject{{"status", true}, {"message", "Member removed successfully"}}));
  expectOneRequest(
      kRemoveMember, "POST", {},
      QStringLiteral(R"({"GroupId":"%1","UserId":"%2","SenderId":"%3"})").arg(groupId, third, me).toUtf8());
  EXPECT_EQ(state().groups.find(groupId)->member(third), nullptr);

  struct Case {
    int status;
    QByteArray answer;
    QJsonObject removed;  // what removeMember yields; addMember the same but its own "done" text
    bool done;
  };
  const QJsonObject refusal{{"success", false}, {"message", "Only a group admin can do this"}};
  const QJsonObject noObject{{"status", false}, {"message", "type error: the answer is not a JSON object"}};
  // An answer that is empty or null counts as done and gets the operation's own text. An object is
  // passed on untouched, so {} stays {} and a refusal with status 200 keeps its "success" member.
  // Text or a list becomes a "status":false object with a type error, and a 403 becomes one with
  // "Exception: " and the body.
  const Case cases[] = {
      // An empty answer is the change done, in each operation's own words.
      {200, "", {}, true},
      {204, "", {}, true},
      {200, "null", {}, true},
      {200, compact(refusal), refusal, false},
      {200, "{}", QJsonObject(), false},
      {200, "removed", noObject, false},
      {200, "[1]", noObject, false},
      {403,
       compact(refusal),
       {{"status", false}, {"message", "Exception: " + QString::fromUtf8(compact(refusal))}},
       false},
  };
  for (const Case& c : cases) {
    for (const auto& [path, done] : {std::pair{kRemoveMember, "Member removed successfully"},
                                     std::pair{kAddMember, "Member added successfully"}}) {
      backend().injectFault(path, fake::Fault::answer(c.status, c.answer));
      const QJsonObject result =
          awaitTask(path == kAddMember ? AuthApi::addMember(addBody) : AuthApi::removeMember(removeBody));
      // The two operations differ only in the text for a finished change, so the other rows share
      // one expected object.
      const QJsonObject expected = c.done ? QJsonObject{{"status", true}, {"message", done}} : c.removed;
      EXPECT_EQ(result, expected) << path.toStdString() << " " << c.answer.toStdString();
    }
  }

  goOffline();
  EXPECT_EQ(awaitTask(AuthApi::addMember(addBody)),
            (QJsonObject{{"status", false}, {"message", "Exception: No internet connection"}}));
}

// Both operations put their values into the query and read the answer into a GroupNameUpdateModel.
// The rename comes first because the deletion removes the group; the calls after that work on
// injected answers only.
TEST_F(ChatApiTest, RenameAndDeletionSendTheirQueryAndReadTheAnswerAsARecord) {
  const GroupNameUpdateModel renamed = awaitTask(AuthApi::modifyGroupName(groupId, QStringLiteral("Tea & Co")));
  // The ampersand has to be escaped as %26. Left as it is, it would end GroupName after "Tea " and
  // start another parameter.
  expectOneRequest(kRename, "POST", "GroupId=" + groupId + "&GroupName=Tea%20%26%20Co");
  EXPECT_EQ(sentTo(kRename).front().queryItems(), (Query{{"GroupId", groupId}, {"GroupName", "Tea & Co"}}));
  EXPECT_EQ(renamed.success, true);
  EXPECT_EQ(renamed.message, QStringLiteral("Group name updated successfully"));
  EXPECT_EQ(renamed.data, QStringLiteral("Tea & Co"));
  EXPECT_EQ(state().groups.find(groupId)->name, QStringLiteral("Tea & Co"));

  const GroupNameUpdateModel deleted = awaitTask(AuthApi::deleteChatGroup(groupId));
  expectOneRequest(kDeleteGroup, "POST", "GroupId=" + groupId);
  EXPECT_EQ(deleted.success, true);
  EXPECT_EQ(deleted.message, QStringLiteral("Group deleted successfully"));
  EXPECT_EQ(state().groups.find(groupId), nullptr);

  // A refusal is still a record; an answer that is not an object is a logged failure.
  backend().injectFault(kRename, fake::Fault::answer(200, R"({"success":false,"message":"No"})"));
  const GroupNameUpdateModel refused = awaitTask(AuthApi::modifyGroupName(groupId, QStringLiteral("x")));
  EXPECT_EQ(refused.success, false);
  EXPECT_EQ(refused.message, QStringLiteral("No"));
  // Text that is not JSON and a JSON list end in the same type error here, whereas the message
  // edit reports text that is not JSON as a FormatException.
  for (const QByteArray& answer : {QByteArray("renamed"), QByteArray("[]")}) {
    backend().injectFault(kDeleteGroup, fake::Fault::answer(200, answer));
    LogCapture log;
    const QString expected = QStringLiteral("type error: the answer is not a JSON object");
    EXPECT_EQ(failureTextOf(AuthApi::deleteChatGroup(groupId)), expected);
    EXPECT_EQ(log.lines().last(), "deleteChatGroup error: " + expected);
  }
}

TEST_F(ChatApiTest, GroupPictureIsOnePartWithTheGroupInTheQueryAndAnyJsonAnswerIsYielded) {
  const QString picture = pictureFile();
  const QJsonObject answer = awaitTask(AuthApi::uploadGroupProfileImage(groupId, picture)).toObject();
  EXPECT_EQ(answer.value("message").toString(), QStringLiteral("Group image uploaded successfully"));
  // Checked piece by piece and not with expectOneRequest, which compares the whole body: a
  // multipart body also holds a boundary and the picture's bytes.
  const auto requests = sentTo(kGroupImage);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().method, QStringLiteral("POST"));
  // The parameter is spelled groupid here, all in lower case, while the rename and the deletion
  // send GroupId.
  EXPECT_EQ(requests.front().query, "groupid=" + groupId);
  EXPECT_EQ(requests.front().header("Authorization"), bearer);
  EXPECT_TRUE(requests.front().body.contains("name=\"file\"; filename=\"team photo.png\""));
  EXPECT_FALSE(state().groups.find(groupId)->image.isEmpty());

  const QByteArray refusal = R"({"success":false,"message":"Only a group admin can do this"})";
  // The 403 answer is handed to the caller as if it were a normal one, so a caller has to read
  // "success" to notice the refusal.
  backend().injectFault(kGroupImage, fake::Fault::answer(403, refusal));
  EXPECT_EQ(awaitTask(AuthApi::uploadGroupProfileImage(groupId, picture)).toObject(),
            QJsonDocument::fromJson(refusal).object());
}

// The partner is in "Team" and "Other" but not in "Not shared", so two groups come back, in the
// order they were created.
TEST_F(ChatApiTest, CommonGroupsAreReadFromAListUnderData) {
  const QString other = state().groups.create(QStringLiteral("Other"), me, {partner}, state().nowMs()).id;
  state().groups.create(QStringLiteral("Not shared"), me,
                        {addUser(QStringLiteral("Zoya"), QStringLiteral("9555555555"))}, state().nowMs());
  const QList<CommonGroups> groups = awaitTask(AuthApi::getCommonGroups(partner));
  expectOneRequest(kCommonGroups, "GET", "otherUserId=" + partner);
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].groupID, groupId);
  EXPECT_EQ(groups[0].groupName, QStringLiteral("Team"));
  EXPECT_EQ(groups[1].groupID, other);

  struct Case {
    QByteArray answer;
    QString failure;  // null: yields no group
  };
  // An empty list under "data" is a valid answer with no groups, even beside "success":false. A
  // null or absent "data", or a list without the object around it, is an invalid response, and an
  // element that is not an object raises a type error.
  const Case cases[] = {
      {R"({"success":false,"data":[]})", {}},
      {R"({"data":null,"success":true})", "Exception: Invalid common groups response"},
      {R"({"success":true})", "Exception: Invalid common groups response"},
      {R"([{"groupID":"1"}])", "Exception: Invalid common groups response"},
      {R"({"success":true,"data":[7]})", "type error: an element of \"data\" is not a JSON object"},
  };
  for (const Case& c : cases) {
    backend().injectFault(kCommonGroups, fake::Fault::answer(200, c.answer));
    if (c.failure.isNull())
      EXPECT_TRUE(awaitTask(AuthApi::getCommonGroups(partner)).isEmpty()) << c.answer.toStdString();
    else
      EXPECT_EQ(failureTextOf(AuthApi::getCommonGroups(partner)), c.failure) << c.answer.toStdString();
  }
}

// Passes a value full of URL syntax through each operation that puts a caller's text into its
// address, and checks that it arrives as one path segment or one query value.
TEST_F(ChatApiTest, ValuesPutIntoAnAddressStayOneValue) {
  // Unescaped, & and = would make a new parameter, / another path segment, ? would start the
  // query, # would cut off the rest, and + may be read as a space.
  const QString hostile = QStringLiteral("7&x=1 +|/?#");
  const QString picture = pictureFile();
  struct Case {
    std::function<QCoro::Task<>()> call;
    QString path;  // percent escapes resolved
    Query query;
  };
  // settled() lets each row finish although no user or group has this id; only the recorded
  // request counts.
  const Case cases[] = {
      {[&] { return settled(AuthApi::UserMessage(hostile, 10)); }, "/api/chat/messages/" + hostile, {{"limit", "10"}}},
      {[&] { return settled(AuthApi::groupMessages(hostile, 10, 3)); },
       "/api/group/messages/" + hostile,
       {{"limit", "10"}, {"beforeMessageId", "3"}}},
      {[&] { return settled(AuthApi::getGroupMembers(hostile)); }, "/api/group/members/" + hostile, {}},
      {[&] { return settled(AuthApi::deleteAllUserMessages(hostile)); }, kDeleteAllUser, {{"userIdReceiver", hostile}}},
      {[&] { return settled(AuthApi::deleteAllGroupMessages(hostile)); }, kDeleteAllGroup, {{"groupId", hostile}}},
      {[&] { return settled(AuthApi::modifyGroupName(hostile, hostile)); },
       kRename,
       {{"GroupId", hostile}, {"GroupName", hostile}}},
      {[&] { return settled(AuthApi::deleteChatGroup(hostile)); }, kDeleteGroup, {{"GroupId", hostile}}},
      {[&] { return settled(AuthApi::getCommonGroups(hostile)); }, kCommonGroups, {{"otherUserId", hostile}}},
      {[&] { return settled(AuthApi::uploadGroupProfileImage(hostile, picture)); },
       kGroupImage,
       {{"groupid", hostile}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    backend().clearRequests();
    awaitTask(c.call());
    // Counts requests to any path, so a value that led the request to a different address still
    // shows up in the comparison below.
    ASSERT_EQ(backend().requests().size(), 1u);
    const fake::RecordedRequest& request = backend().requests().front();
    // fromPercentEncoding leaves a plus sign as it is, so the comparison does not hide a space
    // that was sent as +.
    EXPECT_EQ(QUrl::fromPercentEncoding(request.path.toUtf8()), c.path);
    EXPECT_EQ(request.queryItems(), c.query);
  }
}
