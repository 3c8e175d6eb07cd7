/*
 * Drives TokenManager against a preference store and a test backend. Tests put session keys into
 * the store, by signing in or by hand, run one of its coroutines to the end, and then look at the
 * result, the keys left, the requests sent to the renewal path and the log. The log lines are
 * compared word for word, so rewording one breaks tests here. Throughout, a renewal that succeeds
 * replaces the stored tokens, a 401 or 403 ends the session, and a renewal that fails in another
 * way leaves the session stored.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "api/token_manager.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/file_size_limit.h"
#include "support/log.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

using namespace std::chrono_literals;

namespace {

const QString kRenewalPath = QStringLiteral("/api/auth/refresh-token");

// `exp` counts seconds since the epoch. The parts around the payload are mere fillers, since the
// expiry check needs three parts but reads only the middle one.
QString tokenExpiringAt(qint64 exp) {
  const QByteArray payload = QJsonDocument(QJsonObject{{QStringLiteral("exp"), exp}})
                                 .toJson(QJsonDocument::Compact)
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
  return QStringLiteral("h.") + QString::fromLatin1(payload) + QStringLiteral(".s");
}

// Records the log like LogCapture, and throws once when a line beginning with
// `line` is written: a step of the keeper that breaks off with an error there.
class LogThatBreaksOnce {
 public:
  // The sink is global and holds a pointer to this object, so the object has to outlive every log
  // line written through it.
  explicit LogThatBreaksOnce(QString line) : m_line(std::move(line)) {
    setLogSink([this](const QString& written) {
      // Recorded before the throw, so the line that breaks is itself in `lines`.
      lines.append(written);
      if (!m_broken && written.startsWith(m_line)) {
        // Set before throwing: the code that handles the error logs it through this same sink, and
        // a second throw there would hide the handling under test.
        m_broken = true;
        throw MessageException(QStringLiteral("the log broke"));
      }
    });
  }
  // Without this, the next log line would write into a destroyed object.
  ~LogThatBreaksOnce() { setLogSink({}); }
  // A copy would not be the object the sink points to, yet its destructor would still remove the
  // sink.
  LogThatBreaksOnce(const LogThatBreaksOnce&) = delete;
  LogThatBreaksOnce& operator=(const LogThatBreaksOnce&) = delete;

  QStringList lines;

 private:
  QString m_line;
  bool m_broken = false;
};

class TokenManagerTest : public ClientTest {
 protected:
  // The shared instance and not one made per test, so a test should await every renewal it starts
  // before it ends.
  TokenManager& tokens = TokenManager::instance();
};

}  // namespace

TEST_F(TokenManagerTest, ASessionNeedsAllThreeKeysWhateverTheyHold) {
  LogCapture log;
  EXPECT_FALSE(awaitTask(tokens.hasValidSession()));
  EXPECT_EQ(log.lines(),
            (QStringList{" Checking session...", "   Access Token exists: false", "   Refresh Token exists: false",
                         "   User ID: null", " No valid session found"}));

  // Being present is what counts, not the content. Two keys out of three are still no session; the
  // userId added below completes it.
  store->setString(QStringLiteral("accessToken"), QString());
  store->setString(QStringLiteral("refreshToken"), QString());
  EXPECT_FALSE(awaitTask(tokens.hasValidSession()));
  store->setString(QStringLiteral("userId"), QString());
  log.clear();
  EXPECT_TRUE(awaitTask(tokens.hasValidSession()));
  EXPECT_EQ(log.lines().last(), QStringLiteral(" Valid session found for user: "));
}

TEST_F(TokenManagerTest, ExpiryFollowsTheExpClaimWithoutAMargin) {
  // A fixed present makes the remaining time exact: a token 125 seconds ahead must log 2 minutes 5
  // seconds.
  ManualClock clock(QDateTime::fromSecsSinceEpoch(1'800'000'000));
  LogCapture log;
  // With no token stored the answer is "expired", which leads a caller to a renewal and not to a
  // request without a token.
  EXPECT_TRUE(awaitTask(tokens.isAccessTokenExpired()));
  EXPECT_EQ(log.lines().last(), QStringLiteral(" No access token found"));

  struct Case {
    QString token;
    bool expired;
    QString lastLine;
  };
  // A token expiring at this very second is still valid. A wrong number of parts counts as
  // expired, whereas a payload that cannot be decoded or has no expiry counts as valid, leaving
  // the decision to the service.
  const Case cases[] = {
      {tokenExpiringAt(1'800'000'000 + 125), false, " Token VALID for: 2 minutes 5 seconds"},
      {tokenExpiringAt(1'800'000'000), false, " Token VALID for: 0 minutes 0 seconds"},
      {QStringLiteral("only.two"), true, " Invalid JWT format"},
      {QString(), true, " Invalid JWT format"},
      {QStringLiteral("h.abcde.s"), false, "Could not decode token: FormatException: Invalid base64 data"},
      {QStringLiteral("h.e30.s"), false, "No expiry in token, assuming valid"},
  };
  for (const Case& c : cases) {
    store->setString(QStringLiteral("accessToken"), c.token);
    EXPECT_EQ(awaitTask(tokens.isAccessTokenExpired()), c.expired) << c.token.toStdString();
    EXPECT_EQ(log.lines().last(), c.lastLine) << c.token.toStdString();
  }

  // One second past is enough to expire, the other side of the zero-seconds case above.
  store->setString(QStringLiteral("accessToken"), tokenExpiringAt(1'800'000'000 - 1));
  log.clear();
  EXPECT_TRUE(awaitTask(tokens.isAccessTokenExpired()));
  // ASSERT, because the next two lines index into the list. Only their beginnings are compared, as
  // the rest holds times.
  ASSERT_EQ(log.lines().size(), 2);
  EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral(" Token EXPIRED at: ")));
  EXPECT_TRUE(log.lines()[1].startsWith(QStringLiteral("   Current time: ")));
}

TEST_F(TokenManagerTest, ConcurrentRenewalsShareOnePostWithTheDocumentedRequest) {
  const QString userId = signInExpired();
  // Read before the renewal, which may replace it; the request must carry the old one.
  const QString oldRefresh = *store->getString(QStringLiteral("refreshToken"));
  std::vector<QCoro::Task<bool>> callers;
  // All ten are started before the first is awaited, so they overlap; awaiting each in turn would
  // start ten separate renewals.
  for (int i = 0; i < 10; ++i) callers.push_back(tokens.refreshToken());
  for (QCoro::Task<bool>& caller : callers) EXPECT_TRUE(awaitTask(std::move(caller)));

  const auto posts = sentTo(kRenewalPath);
  ASSERT_EQ(posts.size(), 1u);
  const fake::RecordedRequest& post = posts.front();
  EXPECT_EQ(post.method, QStringLiteral("POST"));
  EXPECT_EQ(post.queryValue(QStringLiteral("RefreshToken")), oldRefresh);
  // The refresh token goes out twice, in the query and in the body, and the body's two names
  // differ in style: "RefreshToken" but "userId".
  EXPECT_EQ(post.body, QStringLiteral(R"({"RefreshToken":"%1","userId":"%2"})").arg(oldRefresh, userId).toUtf8());
  EXPECT_EQ(post.header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(post.header("Accept"), QByteArray("application/json"));
  // The expired access token is not sent along.
  EXPECT_FALSE(post.hasHeader("Authorization"));
  EXPECT_NE(store->getString(QStringLiteral("accessToken")), std::nullopt);

  // A later renewal is a new one.
  EXPECT_TRUE(awaitTask(tokens.refreshToken()));
  // Had the first flight not been closed on completion, this caller would have been given its old
  // result and the count would stay at one.
  EXPECT_EQ(sentTo(kRenewalPath).size(), 2u);
}

TEST_F(TokenManagerTest, ARefreshTokenFullOfSpecialCharactersStaysOneQueryValue) {
  signIn();
  // Unescaped, the "&" would start a second query item named "admin" and the "+" could be read as
  // a space. The sign-in before it supplies the userId, without which nothing is sent.
  store->setString(QStringLiteral("refreshToken"), QStringLiteral("a+b&admin=1 c"));
  backend().injectFault(kRenewalPath, fake::Fault::answer(401));
  EXPECT_FALSE(awaitTask(tokens.refreshToken()));
  const auto posts = sentTo(kRenewalPath);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts.front().queryItems().size(), 1);
  EXPECT_EQ(posts.front().queryValue(QStringLiteral("RefreshToken")), QStringLiteral("a+b&admin=1 c"));
}

TEST_F(TokenManagerTest, RenewalAnswersDecideWhatIsStoredAndWhetherTheSessionEnds) {
  struct Case {
    int status;
    QByteArray body;
    bool renewed;
    bool sessionKept;
    // nullopt: the old one stays, as for `refresh`.
    std::optional<QString> access;
    std::optional<QString> refresh;  // nullopt: the old one stays
  };
  // Tokens inside "data" win over those at the top level. A bad access token fails the whole
  // renewal, while a bad refresh token, like the 42, is only ignored and the old one kept. Of the
  // failures, just 401 and 403 end the session; a 500 or an unreadable answer does not.
  const Case cases[] = {
      {200, R"({"success":true,"data":{"accessToken":"new-a"}})", true, true, "new-a", std::nullopt},
      {200, R"({"accessToken":"top-a","refreshToken":"top-r"})", true, true, "top-a", "top-r"},
      {200, R"({"data":{"accessToken":"d-a","refreshToken":"d-r"},"accessToken":"top-a"})", true, true, "d-a", "d-r"},
      {200, R"({"success":true,"data":{}})", false, true, std::nullopt, std::nullopt},
      {200, R"({"accessToken":""})", false, true, std::nullopt, std::nullopt},
      // Only a text of a sane length is a token.
      {200, R"({"accessToken":12345})", false, true, std::nullopt, std::nullopt},
      {200, R"({"accessToken":true})", false, true, std::nullopt, std::nullopt},
      {200, R"({"accessToken":{"a":1}})", false, true, std::nullopt, std::nullopt},
      {200, QByteArray(R"({"accessToken":")") + QByteArray(100'000, 'a') + R"("})", false, true, std::nullopt,
       std::nullopt},
      {200, R"({"accessToken":"ok-a","refreshToken":42})", true, true, "ok-a", std::nullopt},
      {200, "not json", false, true, std::nullopt, std::nullopt},
      {500, R"({"message":"down"})", false, true, std::nullopt, std::nullopt},
      {401, "", false, false, std::nullopt, std::nullopt},
      {403, "", false, false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // A new sign-in for each case, since the one before may have replaced the tokens or cleared
    // them.
    signIn();
    const QString oldAccess = *store->getString(QStringLiteral("accessToken"));
    const QString oldRefresh = *store->getString(QStringLiteral("refreshToken"));
    backend().injectFault(kRenewalPath, fake::Fault::answer(c.status, c.body));
    EXPECT_EQ(awaitTask(tokens.refreshToken()), c.renewed) << c.body.constData();
    // After a refusal no tokens are left to compare, so the case ends with the check that the keys
    // are gone.
    if (!c.sessionKept) {
      EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken"))) << c.status;
      EXPECT_FALSE(store->containsKey(QStringLiteral("userId"))) << c.status;
      continue;
    }
    EXPECT_EQ(store->getString(QStringLiteral("accessToken")), c.access.value_or(oldAccess)) << c.body.constData();
    EXPECT_EQ(store->getString(QStringLiteral("refreshToken")), c.refresh.value_or(oldRefresh)) << c.body.constData();
  }
}

TEST_F(TokenManagerTest, NothingIsSentWithoutARefreshTokenOrUser) {
  LogCapture log;
  EXPECT_FALSE(awaitTask(tokens.refreshToken()));
  EXPECT_EQ(log.lines().last(), QStringLiteral(" No refresh token found"));
  // The refresh token is looked up before the user, so the log now names the missing user id.
  store->setString(QStringLiteral("refreshToken"), QStringLiteral("r"));
  EXPECT_FALSE(awaitTask(tokens.refreshToken()));
  EXPECT_EQ(log.lines().last(), QStringLiteral(" No user ID found"));
  EXPECT_TRUE(sentTo(kRenewalPath).empty());
  // A missing user stops the renewal but does not clear what is stored.
  EXPECT_TRUE(store->containsKey(QStringLiteral("refreshToken")));
}

TEST_F(TokenManagerTest, ARenewalWithoutAnswerGivesUpAfterThirtySeconds) {
  signInExpired();
  // Must exist before the renewal starts, so that its time limit is counted on this clock and the
  // test need not wait thirty real seconds.
  ManualClock clock;
  backend().injectFault(kRenewalPath, fake::Fault::delayed(10min));
  QCoro::Task<bool> renewal = tokens.refreshToken();
  // The clock moves only once the backend has the request; otherwise the limit could pass before
  // anything was sent.
  ASSERT_TRUE(waitUntil([&] { return !sentTo(kRenewalPath).empty(); }));
  clock.advance(29s);
  // 29 and 1 make the thirty seconds; the backend's answer would come only after ten minutes.
  clock.advance(1s);
  EXPECT_FALSE(awaitTask(std::move(renewal)));
  // Running out of time is not a refusal, so the token stays for another try.
  EXPECT_TRUE(store->containsKey(QStringLiteral("refreshToken")));
}

TEST_F(TokenManagerTest, StartUpDecisionLogsEachPath) {
  LogCapture log;
  EXPECT_FALSE(awaitTask(tokens.autoRefreshTokenOnStartup()));
  EXPECT_TRUE(log.containsInOrder(
      {"\n ============ APP STARTUP CHECK ============", "   → No session stored, user must login"}));

  signIn();
  // Cleared before each path, so that a line from the previous one cannot satisfy the order check.
  log.clear();
  EXPECT_TRUE(awaitTask(tokens.autoRefreshTokenOnStartup()));
  EXPECT_TRUE(log.containsInOrder({"   → Session found in storage", "   → Access token still valid, skip refresh",
                                   "   → RESULT: Go to HOME screen "}));
  // A token that is still valid must not cost a request at start-up.
  EXPECT_TRUE(sentTo(kRenewalPath).empty());

  signInExpired();
  log.clear();
  EXPECT_TRUE(awaitTask(tokens.autoRefreshTokenOnStartup()));
  EXPECT_TRUE(log.containsInOrder({"   → Access token expired, trying refresh...", "   → Token refreshed successfully",
                                   "   → RESULT: Go to HOME screen "}));
  EXPECT_EQ(sentTo(kRenewalPath).size(), 1u);

  signInExpired();
  backend().injectFault(kRenewalPath, fake::Fault::answer(401));
  log.clear();
  EXPECT_FALSE(awaitTask(tokens.autoRefreshTokenOnStartup()));
  // The clearing is logged before the failure because the renewal itself ends the session on a
  // 401; the start-up check only reports the result afterwards.
  EXPECT_TRUE(log.containsInOrder(
      {"✅ All session and user data cleared", "   → Token refresh failed", "   → RESULT: Go to LOGIN screen "}));
  EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));
}

// Only the service's refusal ends the session at start-up: a renewal that
// could not get through says nothing of it, and a later start renews it.
TEST_F(TokenManagerTest, AStartUpRenewalThatDoesNotGetThroughKeepsTheSession) {
  struct Case {
    const char* what;
    fake::Fault fault;
    const char* reason;
    bool untrusted = false;  // the service's certificate is refused
  };
  const Case cases[] = {
      {"a server error", fake::Fault::answer(503), " Token refresh failed: status 503"},
      {"a dropped connection", fake::Fault::dropConnection().always(), " Token refresh failed: no answer ("},
      {"a malformed answer", fake::Fault::answer(200, "<html>"), " Token refresh failed: the answer is not a JSON"},
      {"a refused certificate", fake::Fault::answer(200), " Token refresh failed: no answer (", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    signInExpired();
    const QString refresh = *store->getString(QStringLiteral("refreshToken"));
    // The dropped connection is set with `always()` and would otherwise decide the next case as
    // well.
    backend().clearFaults();
    backend().injectFault(kRenewalPath, c.fault);
    LogCapture log;
    std::optional<DistrustedTestAuthority> distrust;
    // Distrust covers just this one start-up call and is lifted right after it, so later requests
    // can reach the service again.
    if (c.untrusted) distrust.emplace();
    EXPECT_FALSE(awaitTask(tokens.autoRefreshTokenOnStartup()));
    distrust.reset();
    EXPECT_TRUE(log.anyContains(QString::fromUtf8(c.reason)));
    EXPECT_TRUE(log.containsInOrder({"   → Token refresh failed",
                                     "   → Keeping the stored session: the renewal was not refused",
                                     "   → RESULT: Go to LOGIN screen "}));
    EXPECT_FALSE(log.anyContains(QStringLiteral("All session and user data cleared")));
    // The very same token, not merely some token: the next start has to be able to renew with it.
    EXPECT_EQ(store->getString(QStringLiteral("refreshToken")), refresh);
    EXPECT_TRUE(store->containsKey(QStringLiteral("userId")));
    // The renewal carries the token in its address, so an error text that quotes the address would
    // put it into the log.
    for (const QString& line : log.lines()) EXPECT_FALSE(line.contains(refresh)) << line.toStdString();
  }
  backend().clearFaults();
  // Uses the session the last case left behind, with no new sign-in, which proves that the kept
  // keys are enough.
  EXPECT_TRUE(awaitTask(tokens.autoRefreshTokenOnStartup())) << "the next start renews it";
}

TEST_F(TokenManagerTest, ClearSessionRemovesTheSessionKeysAndKeepsTheRest) {
  const QStringList removed = {"accessToken",   "refreshToken", "userId",       "phoneNumber", "isRegistered",
                               "web_device_id", "countryCode",  "userFullName", "firstName",   "lastName",
                               "profileImage",  "deviceId",     "deviceName",   "deviceModel", "ipAddress",
                               "lastLogin",     "fcm_token"};
  // Keys are removed by exact name: "fcm_token" goes, while "my_fcm_token" and
  // "fcm_token_device_d1" stay although they contain it.
  const QStringList kept = {"deviceType", "sessionId", "my_fcm_token", "app_theme", "fcm_token_device_d1"};
  for (const QString& key : removed + kept) store->setString(key, QStringLiteral("v"));
  store->setBool(QStringLiteral("isLoggedIn"), true);
  store->setDouble(QStringLiteral("font_scale"), 1.2);
  LogCapture log;
  awaitTask(tokens.clearSession());
  for (const QString& key : removed) EXPECT_FALSE(store->containsKey(key)) << key.toStdString();
  for (const QString& key : kept) EXPECT_TRUE(store->containsKey(key)) << key.toStdString();
  // The flag outlives the session, so it must not be read as proof that someone is signed in;
  // hasValidSession looks at the three session keys instead.
  EXPECT_EQ(store->getBool(QStringLiteral("isLoggedIn")), true);
  EXPECT_EQ(log.lines(), QStringList{QStringLiteral("✅ All session and user data cleared")});
}

TEST_F(TokenManagerTest, ARenewalThatBreaksOffAnswersFalseToEveryCallerAndEndsTheFlight) {
  signInExpired();
  LogThatBreaksOnce log(QStringLiteral(" Status Code: "));  // after the answer came, while every caller waits
  std::vector<QCoro::Task<bool>> callers;
  // Started together, so that all three wait on the one renewal that is about to break.
  for (int i = 0; i < 3; ++i) callers.push_back(tokens.refreshToken());
  // The error stays inside the manager: callers get false and not an exception, so none is left
  // waiting.
  for (QCoro::Task<bool>& caller : callers) EXPECT_FALSE(awaitTask(std::move(caller)));
  EXPECT_EQ(sentTo(kRenewalPath).size(), 1u);
  EXPECT_TRUE(log.lines.contains(QStringLiteral(" Token refresh error: Exception: the log broke")));

  // The next 401 starts a renewal of its own instead of waiting for the broken
  // one (with a fresh session: the service took the broken renewal's token).
  signInExpired();
  EXPECT_TRUE(awaitTask(tokens.refreshToken()));
  // One post from the broken renewal and one from the new one. The sink is still in place but
  // throws only once.
  EXPECT_EQ(sentTo(kRenewalPath).size(), 2u);
}

TEST_F(TokenManagerTest, AStartUpDecisionThatBreaksOffClearsTheSessionAndLeadsToTheSignIn) {
  signIn();
  store->setString(QStringLiteral("deviceType"), QStringLiteral("Desktop"));
  // Breaks the check before it looks at the access token, so no renewal has a part in the outcome.
  LogThatBreaksOnce log(QStringLiteral("   → Session found in storage"));
  EXPECT_FALSE(awaitTask(tokens.autoRefreshTokenOnStartup()));
  const qsizetype error = log.lines.indexOf(QStringLiteral(" Error in auto refresh: Exception: the log broke"));
  // indexOf gives -1 when the line is missing; stopping here prints the whole log instead of
  // failing on the lines after it.
  ASSERT_GE(error, 0) << log.lines.join('\n').toStdString();
  // value() gives an empty string past the end, so a missing stack trace fails the check without
  // reading out of range.
  EXPECT_TRUE(log.lines.value(error + 1).startsWith(QStringLiteral("Stack trace: ")));
  // Unlike a renewal that did not get through, an unexpected error does clear the session. It goes
  // through the same clearing, which is why deviceType survives below.
  EXPECT_EQ(log.lines.last(), QStringLiteral("✅ All session and user data cleared"));
  EXPECT_FALSE(log.lines.contains(QStringLiteral("   → RESULT: Go to HOME screen ")));
  EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));
  EXPECT_FALSE(store->containsKey(QStringLiteral("userId")));
  EXPECT_TRUE(store->containsKey(QStringLiteral("deviceType")));
}

TEST_F(TokenManagerTest, AFailedRemovalIsLoggedAndEveryOtherKeyIsStillRemoved) {
  // A store whose file cannot be written: every removal is refused on disk
  // while this run no longer sees the key.
  QTemporaryDir folder;
  QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The path runs through a plain file where a folder would have to be, so writing fails whatever
  // rights the test runs with.
  PreferenceStore::useFileForTesting(blocker.fileName() + QStringLiteral("/shared_preferences.json"));
  awaitTask(PreferenceStore::reopenForTesting());
  const QStringList removed = {"accessToken", "refreshToken", "userId", "deviceId", "fcm_token"};
  // These writes do not reach the disk either, but the running store still holds the values, so
  // there is something to remove.
  for (const QString& key : removed) store->setString(key, QStringLiteral("v"));
  store->setString(QStringLiteral("sessionId"), QStringLiteral("s"));

  LogCapture log;
  awaitTask(tokens.clearSession());
  for (const QString& key : removed) {
    EXPECT_FALSE(store->containsKey(key)) << key.toStdString();
    // One error line per key shows that the first failure did not end the loop over the keys.
    EXPECT_TRUE(log.contains("❌ Error clearing session: could not remove \"" + key + "\"")) << key.toStdString();
  }
  EXPECT_TRUE(store->containsKey(QStringLiteral("sessionId")));
  // The success line is left out as soon as a removal has failed.
  EXPECT_FALSE(log.contains(QStringLiteral("✅ All session and user data cleared")));
}

// Signed out while the disk refuses every write, then started again before
// it takes one: the file still holds the sealed tokens, but no session opens.
TEST_F(TokenManagerTest, ASignOutWhileTheDiskRefusesWritesHoldsAtTheNextStart) {
  signIn();
  ASSERT_TRUE(awaitTask(tokens.hasValidSession()));
  // Reopens the store and reads the token back, proving that it had reached the file; otherwise
  // the test could pass merely because nothing was ever saved.
  ASSERT_TRUE(awaitTask(PreferenceStore::reopenForTesting())->getString(QStringLiteral("accessToken")));
  FileSizeLimit disk;
  disk.refuse();
  awaitTask(tokens.clearSession());
  // Reopened while writes are still refused. Allowing them first would let a late write finish the
  // removal, and the test would no longer cover a restart with the old file.
  awaitTask(PreferenceStore::reopenForTesting());
  disk.allow();
  EXPECT_FALSE(awaitTask(tokens.hasValidSession()));
  EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));
  EXPECT_FALSE(store->containsKey(QStringLiteral("refreshToken")));
}
