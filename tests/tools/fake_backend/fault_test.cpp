// Injected faults: answers in place of the endpoint's, delays, dropped
// connections and spoiled bodies, for one request, a few or all of them.
#include <QJsonArray>
#include <QJsonDocument>

#include "support/await.h"
#include "wire_test.h"

namespace {
using namespace std::chrono_literals;
using fake::Fault;

// Queues faults on the backend by path and checks what the client gets in place of the normal
// answer. SetUp leaves one conversation for the signed-in user, so an undisturbed chat list has
// one entry to compare with. Each fault is used up by the requests it matches, and once none is
// left the endpoint answers as usual. Several tests therefore depend on the exact order in which
// faults are injected and requests are sent.
class Faults : public WireTest {
 protected:
  // The base class goes first, because the users and the backend come from it. The message is what
  // puts a chat into the list that later tests index with [0].
  void SetUp() override {
    WireTest::SetUp();
    addMessage(priya, me, QStringLiteral("hello"));
    signIn(me);
  }

  WireReply chats() { return https().get(QStringLiteral("/api/home/chats")); }
};

TEST_F(Faults, AnswersReplaceTheEndpointForAsManyRequestsAsAsked) {
  // The statuses are those of consecutive requests, so a row shows both that the fault acts and
  // when it stops.
  struct Case {
    Fault fault;
    std::vector<int> statuses;
  };
  // A fault without a count serves one request, times(2) serves two, and always() does not wear
  // off.
  const std::vector<Case> cases{
      {Fault::answer(503, QByteArrayLiteral("{\"message\":\"busy\"}")), {503, 200, 200}},
      {Fault::answer(500).times(2), {500, 500, 200}},
      {Fault::answer(401).always(), {401, 401, 401}},
  };
  for (const Case& c : cases) {
    // Needed between rows: the fault of the last row never runs out, and whatever a row leaves
    // behind would answer first in the next one.
    backend().clearFaults();
    backend().injectFault(QStringLiteral("/api/home/chats"), c.fault);
    for (size_t i = 0; i < c.statuses.size(); ++i) EXPECT_EQ(chats().status, c.statuses[i]) << "request " << i;
  }
  backend().clearFaults();
  backend().injectFault(QStringLiteral("/api/home/chats"),
                        Fault::answer(503, QByteArrayLiteral("{\"message\":\"busy\"}")));
  const WireReply busy = chats();
  EXPECT_EQ(busy.body, QByteArrayLiteral("{\"message\":\"busy\"}"));
  EXPECT_TRUE(busy.contentType.startsWith("application/json"));
  backend().injectFault(QStringLiteral("/api/home/chats"),
                        Fault::answer(502, QByteArrayLiteral("<html>Bad gateway</html>")));
  // The content type goes with the body given: JSON text is announced as JSON, and this HTML page
  // as plain text.
  EXPECT_EQ(chats().contentType, QByteArrayLiteral("text/plain"));
}

TEST_F(Faults, FaultsTakeTurnsAndMatchPathPrefixes) {
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::answer(500));
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::answer(404));
  // The star stands for the rest of the path, and the count belongs to the fault and not to each
  // path. One request for priya and one for 777 use up both turns, so the third gets through.
  backend().injectFault(QStringLiteral("/api/chat/messages/*"), Fault::answer(418).times(2));
  EXPECT_EQ(chats().status, 500);
  EXPECT_EQ(chats().status, 404);
  EXPECT_EQ(chats().status, 200);
  EXPECT_EQ(https().get(QStringLiteral("/api/chat/messages/%1?limit=1").arg(priya)).status, 418);
  EXPECT_EQ(https().get(QStringLiteral("/api/chat/messages/777?limit=1")).status, 418);
  EXPECT_EQ(https().get(QStringLiteral("/api/chat/messages/%1?limit=1").arg(priya)).status, 200);
  EXPECT_EQ(backend().requests().size(), 6u);  // spoiled requests are logged too
}

TEST_F(Faults, DroppedConnectionGivesNoAnswer) {
  // Qt's client tries a request again on a new connection when one closes
  // without an answer, so it sees the failure only when every try is dropped.
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::dropConnection());
  EXPECT_EQ(chats().status, 200);
  // One call of the client became two requests: the first was dropped, the second answered.
  EXPECT_EQ(backend().requests().size(), 2u);

  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::dropConnection().always());
  const WireReply dropped = chats();
  // No status line ever arrived, so the status stays 0 and only the network error tells what
  // happened.
  EXPECT_EQ(dropped.status, 0);
  EXPECT_EQ(dropped.error, QNetworkReply::RemoteHostClosedError);
  backend().clearFaults();
  EXPECT_EQ(chats().status, 200);
}

TEST_F(Faults, SpoiledBodiesKeepTheRealStatus) {
  // Read before any fault is queued, as the truncated body is compared with it below.
  const QByteArray real = chats().body;
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::malformedJson());
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::truncatedJson());
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::emptyBody());
  // The four faults queued here are served one by one in this order, so the requests below must
  // keep the same order.
  backend().injectFault(QStringLiteral("/api/home/chats"),
                        Fault::wrongKinds({QStringLiteral("unreadCount"), QStringLiteral("chatId")}));
  const WireReply malformed = chats();
  EXPECT_EQ(malformed.status, 200);
  QJsonParseError error;
  QJsonDocument::fromJson(malformed.body, &error);
  EXPECT_NE(error.error, QJsonParseError::NoError);

  const WireReply truncated = chats();
  EXPECT_EQ(truncated.status, 200);
  // The cut body has to be a true beginning of the real one, and strictly shorter, so an untouched
  // answer fails the next check.
  EXPECT_TRUE(real.startsWith(truncated.body));
  EXPECT_LT(truncated.body.size(), real.size());

  const WireReply empty = chats();
  EXPECT_EQ(empty.status, 200);
  EXPECT_TRUE(empty.body.isEmpty());

  // Only the named members change kind: the number becomes text, the text becomes a number, and
  // the title keeps its kind.
  const QJsonObject chat = chats().data().toArray()[0].toObject();
  EXPECT_TRUE(chat.value("unreadCount").isString());
  EXPECT_TRUE(chat.value("chatId").isDouble());
  EXPECT_TRUE(chat.value("title").isString());
}

TEST_F(Faults, WrongKindsWithoutNamesChangeEveryValue) {
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::wrongKinds());
  const QJsonObject answer = chats().json();
  EXPECT_TRUE(answer.value("success").isString());
  // The array and its objects survive, so the change reaches the values inside them while the
  // structure can still be walked.
  const QJsonObject chat = answer.value("data").toArray()[0].toObject();
  EXPECT_TRUE(chat.value("title").isDouble());
  EXPECT_TRUE(chat.value("unreadCount").isString());
  EXPECT_TRUE(chat.value("image").isBool());  // null became another kind too
}

TEST_F(Faults, DelayedAnswerArrivesAfterALaterOne) {
  // A wide margin: the other request opens its own connection, which takes a
  // while on a busy machine.
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::delayed(1500ms));
  // startGet returns at once, which lets the second request be made while this one is pending.
  QNetworkReply* slow = https().startGet(QStringLiteral("/api/home/chats"));
  // Waits until the server has logged the slow request. Otherwise the fast one might arrive first
  // and the order would prove nothing.
  ASSERT_TRUE(waitUntil([&] { return backend().requests().size() == 1; }));
  const WireReply fast =
      http().get(QStringLiteral("/api/data/DeviceLoginLogout?RequestType=0&DeviceClientID=a"
                                "&DeviceType=b&DeviceWidth=1&DeviceHeight=1"));
  EXPECT_EQ(fast.status, 200);
  // Still open after the other answer, so a delay holds back one request and not the whole server.
  EXPECT_FALSE(slow->isFinished());
  const WireReply delayed = WireClient::finish(slow);
  EXPECT_EQ(delayed.status, 200);
  EXPECT_EQ(delayed.data().toArray().size(), 1);
}

TEST_F(Faults, ADelayedAnswerToAClientThatLeftIsDropped) {
  backend().injectFault(QStringLiteral("/api/home/chats"), Fault::delayed(200ms));
  // A client of its own, so that it can be destroyed with its connection while the fixture's
  // client stays usable for the last check.
  auto client = std::make_unique<WireClient>(backend().httpsBaseUrl());
  client->setToken(state().signIn(me).accessToken);
  QNetworkReply* abandoned = client->startGet(QStringLiteral("/api/home/chats"));
  // The request must have reached the server before it is aborted, or there would be no pending
  // answer to drop.
  ASSERT_TRUE(waitUntil([&] { return backend().requests().size() == 1; }));
  abandoned->abort();
  abandoned->deleteLater();
  client.reset();
  // The condition is never true, so this simply lets 300 ms pass while the 200 ms delay runs out.
  waitUntil([] { return false; }, 300ms);  // past the moment the answer was due
  EXPECT_EQ(chats().status, 200);
}
}  // namespace
