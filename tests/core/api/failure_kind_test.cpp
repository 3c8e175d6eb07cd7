// Every failure the request paths raise carries the kind decided where it was
// raised, beside its unchanged text.
#include <gtest/gtest.h>

#include <functional>

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include "api/api_client.h"
#include "api/http_exchange.h"
#include "config/app_config.h"
#include "core/api/api_paths.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/http.h"
#include "support/manual_clock.h"

using fake::Fault;

namespace {

// Turns whatever a call throws into a FailureReport, so that a test compares kind and text as
// plain values once the exception is gone.
class FailureKindTest : public ClientTest {
 protected:
  static QString url(const QString& path) { return config::backendBaseUrl() + path; }

  // The report of the failure `task` raises; fails the test when it raises none.
  template <typename T>
  static FailureReport raised(QCoro::Task<T> task) {
    // Only exceptions derived from std::exception become a report; anything else would leave this
    // function and end the test.
    try {
      awaitTask(std::move(task));
    } catch (const std::exception& error) {
      return failureReport(error);
    }
    // ADD_FAILURE does not stop the test, so a default report still goes back and the caller's own
    // checks run on it too.
    ADD_FAILURE() << "nothing was raised";
    return {};
  }

  static QCoro::Task<QJsonValue> chats() { return ApiClient::callApi(QStringLiteral("GET"), url(kChats), true); }
};

}  // namespace

TEST_F(FailureKindTest, ThePipelineMarksEachFailureWithItsKindAndKeepsItsText) {
  struct Case {
    const char* name;
    // Run inside the loop, after the sign-in, and not while the table is built: a fault set here
    // must not meet an earlier case.
    std::function<void()> arrange;
    FailureKind kind;
    QString text;  // the whole text, or, when `partOnly`, a part of it
    bool partOnly = false;
  };
  // A 401 makes the client renew and repeat the call, so `times(2)` has to refuse both tries; the
  // second 401 then counts as a plain server answer with its own body as text. An empty body, as
  // with the 404, leaves nothing after "Exception: ".
  const Case cases[] = {
      {"offline", [this] { fakes.connectivity->report({platform::ConnectionKind::None}); }, FailureKind::Offline,
       "Exception: No internet connection"},
      {"dropped connection", [this] { backend().injectFault(kChats, Fault::dropConnection().always()); },
       FailureKind::Offline, "ClientException with SocketException: ", true},
      {"renewal refused",
       [this] {
         // The first fault sets off a renewal and the second makes that renewal fail, which is
         // what yields Unauthorised instead of Server.
         backend().injectFault(kChats, Fault::answer(401));
         backend().injectFault(kRenewal, Fault::answer(500));
       },
       FailureKind::Unauthorised, "Exception: Session expired. Please login again."},
      {"401 again after a renewal", [this] { backend().injectFault(kChats, Fault::answer(401, "still no").times(2)); },
       FailureKind::Server, "Exception: still no"},
      {"server error", [this] { backend().injectFault(kChats, Fault::answer(500, "broken")); }, FailureKind::Server,
       "Exception: broken"},
      {"not found", [this] { backend().injectFault(kChats, Fault::answer(404, "")); }, FailureKind::Server,
       "Exception: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ManualClock clock;  // the connectivity notices run on it, not on a real timer
    signIn();
    // Every case starts online; the offline case then overrides this in its `arrange`.
    fakes.connectivity->report({platform::ConnectionKind::Ethernet});
    c.arrange();
    const FailureReport report = raised(chats());
    EXPECT_EQ(static_cast<int>(report.kind), static_cast<int>(c.kind));
    if (c.partOnly)
      EXPECT_TRUE(report.text.startsWith(c.text)) << report.text.toStdString();
    else
      EXPECT_EQ(report.text.toStdString(), c.text.toStdString());
    // Back online first, then four seconds on the manual clock, so that notices still waiting on
    // it can run before it is destroyed at the end of this pass.
    fakes.connectivity->report({platform::ConnectionKind::Ethernet});
    clock.advance(std::chrono::seconds(4));
    // The dropped connection is set with `always()` and would otherwise hit the cases after it.
    backend().clearFaults();
  }
}

TEST_F(FailureKindTest, ATransferStoppedByItsTimeLimitIsATimeOut) {
  ManualClock clock;
  // Ten minutes is far beyond the limit of thirty seconds, so only the limit can end the transfer.
  backend().injectFault(kChats, Fault::delayed(std::chrono::minutes(10)));
  QCoro::Task<HttpAnswer> pending =
      awaitAnswer(httpClient().get(QNetworkRequest(QUrl(url(kChats)))), std::chrono::seconds(30));
  // The clock may move only once the request has arrived; earlier, the limit could run out on a
  // request that was not yet sent.
  waitUntil([this] { return !sentTo(kChats).empty(); });
  clock.advance(std::chrono::seconds(30));
  // Reaching the limit does not throw here: the task hands back an answer, and requireAnswered
  // turns it into the Failure.
  const HttpAnswer answer = awaitTask(std::move(pending));
  try {
    requireAnswered(answer);
    ADD_FAILURE() << "an answer that never came counted as answered";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::TimedOut);
    EXPECT_TRUE(failure.text().startsWith(QStringLiteral("TimeoutException: "))) << failure.text().toStdString();
  }
}

TEST_F(FailureKindTest, AnythingElseIsOfKindOther) {
  const ApiClient::Fields files{{QStringLiteral("file"), QStringLiteral("/nonexistent/picture.png")}};
  signIn();
  const FailureReport unreadable = raised(ApiClient::callMultipartApi(files, url(QStringLiteral("/api/user/upload"))));
  EXPECT_EQ(unreadable.kind, FailureKind::Other);
  EXPECT_EQ(unreadable.text, QStringLiteral("Exception: cannot read /nonexistent/picture.png"));

  // An exception that carries no kind falls back to Other, and its text stays what() without an
  // "Exception: " prefix.
  const FailureReport foreign = failureReport(std::runtime_error("plain"));
  EXPECT_EQ(foreign.kind, FailureKind::Other);
  EXPECT_EQ(foreign.text, QStringLiteral("plain"));
}
