// The sign-in, profile, search, device and saved-account operations against
// the fake backend: the exact requests, the result shapes, the failure paths.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "api/auth_api.h"
#include "app/model/qt_printers.h"
#include "config/app_config.h"
#include "constant/preferences.h"
#include "multipart_form.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/log_capture.h"

namespace {

using fake::Fault;

// QJsonDocument takes only an object or an array at its top, so a plain value is wrapped in an
// array: the text registered becomes ["registered"]. QJsonObject keeps its keys sorted, which is
// why the expected texts below list data, message and success in that order, whatever order the
// answer had.
QByteArray compact(const QJsonValue& value) {
  if (value.isObject()) return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
  if (value.isArray()) return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

QByteArray bytesOf(const char* json) { return QByteArray(json); }

// The failure a task raised: its class and text form.
struct Raised {
  // True only for a MessageException; it stays false for another exception and for a task that
  // raised nothing, so the text is needed to tell those two apart.
  bool messageException = false;
  QString text;
};

// Runs the task to its end and turns what it throws into a value that can be compared.
// MessageException is caught first so that its own text is taken; other standard exceptions go
// through failureText.
template <typename T>
Raised failureOf(QCoro::Task<T> task) {
  try {
    awaitTask(std::move(task));
  } catch (const MessageException& error) {
    return {true, error.text()};
  } catch (const std::exception& error) {
    return {false, failureText(error)};
  }
  // A task that completes gives this text, which differs from the failure texts expected below, so
  // a comparison of the text then fails.
  return {false, QStringLiteral("nothing raised")};
}

// Shared helpers for the tests below. The add functions write straight into the fake backend's
// state instead of sending requests, so they do not disturb the checks that count what was sent to
// a path.
class AuthApiAccountTest : public ClientTest {
 protected:
  // The one request sent to `path`.
  fake::RecordedRequest onlyRequestTo(const QString& path) {
    const std::vector<fake::RecordedRequest> requests = sentTo(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one. The line after it therefore has to cope with an empty list, where
    // front() would be undefined.
    EXPECT_EQ(requests.size(), 1u) << path.toStdString();
    return requests.empty() ? fake::RecordedRequest{} : requests.front();
  }

  // Puts a user in the backend's state and returns the id it was stored under. The last name and
  // country code are the same for each user, so tests tell users apart by first name and number.
  QString addUser(const QString& firstName, const QString& mobileNo) {
    fake::User user;
    user.firstName = firstName;
    user.lastName = QStringLiteral("Iyer");
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user).id;
  }

  // Each call adds an application of its own and then an account in it, both handed over with id
  // 0; the ids used afterwards are read from the records that come back. The user name and
  // password set here are the ones the switch test looks for in the login address and in the log.
  qint64 addSavedAccount(const QString& userId) {
    const qint64 appId =
        state().credentials.addApplication({0, "Mail", "https://mail.example/login", "web", ""}).id;
    return state().credentials.save({0, userId, appId, "work", "asha@mail.example", "hunter2-pass"}).id;
  }

  // Reports a connection list holding only None. The backend itself keeps running, so a request
  // that was sent in spite of this would still be recorded there.
  void goOffline() { fakes.connectivity->report({platform::ConnectionKind::None}); }

  QString base() const { return config::backendBaseUrl(); }
};

// --- operations that send the caller's body

struct BodyCase {
  // Labels the trace and also picks out the loginWithOtp case in the loop, so renaming the entry
  // there would leave that case without its code.
  const char* operation;
  std::function<QCoro::Task<QJsonValue>(OrderedJson)> send;
  QString path;
  // Whether the request must carry an Authorization header. The test is signed in throughout, so
  // false means that the operation leaves the token out although there is one.
  bool token;
  // Compared byte for byte with what was sent, so the order of the keys counts.
  OrderedJson body;
  QString answerMessage;
  QStringList secrets;  // values that must not reach the log
};

// Each case sends a body, then checks the request, the answer and the log. The cases share one
// backend and run in table order, so what one of them changes there is seen by the next.
TEST_F(AuthApiAccountTest, BodyOperationsSendTheCallersBodyInItsOrderAndYieldTheAnswer) {
  // The same number is the user name in the loginWithOtp case and the MobileNo in the
  // updateProfile case, so all of them concern this user.
  const QString userId = signIn(QStringLiteral("9876500001"));
  // Set before a code is issued, so that the bodies in the table can name the code in advance.
  backend().setFixedCode(QStringLiteral("482913"));
  // The code for the verifyOtp case; the loop issues another one for loginWithOtp.
  state().codes.issue(userId, QStringLiteral("MOBILE"), state().nowMs());
  const qint64 appId = state().credentials.addApplication({0, "Mail", "https://mail.example/login", "web", ""}).id;
  // Nested as a value in two of the bodies, so the byte comparison covers the key order of an
  // inner object too. Its fcmToken is listed among the secrets of both cases.
  const OrderedJson device = OrderedJson::object()
                                 .add("deviceId", "machine-1")
                                 .add("deviceName", "Desk")
                                 .add("deviceType", "Windows")
                                 .add("fcmToken", "fcm-secret-77");

  const BodyCase cases[] = {
      {"generateOtp", AuthApi::generateOtp, "/api/auth/generate-otp", false,
       OrderedJson::object().add("userId", userId).add("otpType", "ALL").add("device", device),
       "OTP sent successfully", {"fcm-secret-77"}},
      {"verifyOtp", AuthApi::verifyOtp, "/api/auth/verify-otp", true,
       OrderedJson::object().add("UserId", userId).add("OtpCode", "482913").add("OtpType", "Mobile"),
       "OTP verified successfully", {"482913"}},
      {"loginWithOtp", AuthApi::loginWithOtp, "/api/auth/login/otp", false,
       OrderedJson::object().add("username", "9876500001").add("otp", "482913").add("device", device),
       "Login successful", {"482913", "fcm-secret-77"}},
      {"signup", AuthApi::signup, "/api/auth/signup", false,
       OrderedJson::object()
           .add("FirstName", "Ravi")
           .add("LastName", "Kumar")
           .add("BirthDate", nullptr)
           .add("Email", "ravi@example.com")
           .add("MobileNo", "9876500002")
           .add("CountryCode", "+91")
           .add("Password", "S3cret!pw"),
       "User registered successfully", {"S3cret!pw"}},
      {"updateProfile", AuthApi::updateProfile, "/api/user/updateprofile", true,
       OrderedJson::object()
           .add("UserId", userId)
           .add("FirstName", "Asha")
           .add("LastName", "Rao")
           .add("BirthDate", "1990-04-01")
           .add("About", "Hi")
           .add("CompanyName", "Tavelo")
           .add("Designation", "Lead")
           .add("Email", "asha@example.com")
           .add("MobileNo", "9876500001"),
       "Profile updated successfully", {}},
      {"saveAccount", AuthApi::saveAccount, "/api/account/save-account", true,
       OrderedJson::object()
           .add("id", 0)
           .add("appId", appId)
           .add("nickname", "work")
           .add("username", "asha@mail.example")
           .add("password", "hunter2-pass"),
       "Account added successfully", {"hunter2-pass"}},
  };

  // The code login comes last, as the code it uses is good once and the
  // verification above uses another one.
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // This code is issued just before the request that uses it, after the generateOtp and
    // verifyOtp cases have run, so the login does not depend on what those two left behind.
    if (QLatin1String(c.operation) == QLatin1String("loginWithOtp"))
      state().codes.issue(userId, QStringLiteral("ALL"), state().nowMs());
    // Made anew for each case, after the code was issued, so a secret found in it was logged by
    // this one operation.
    LogCapture log;
    const QJsonValue answer = awaitTask(c.send(c.body));

    // Works inside the loop because each case has a path of its own; two cases with the same path
    // would make the count 2 and fail here.
    const fake::RecordedRequest request = onlyRequestTo(c.path);
    EXPECT_EQ(request.method, QStringLiteral("POST"));
    EXPECT_EQ(request.query, QString());
    EXPECT_EQ(request.hasHeader("Authorization"), c.token);
    // A body rebuilt from a QJsonObject would come out with sorted keys, for instance About before
    // UserId in updateProfile, and fail this comparison.
    EXPECT_EQ(request.body, c.body.toJsonBytes());
    EXPECT_EQ(answer.toObject().value("success"), QJsonValue(true)) << compact(answer).toStdString();
    EXPECT_EQ(answer.toObject().value("message").toString(), c.answerMessage);
    for (const QString& secret : c.secrets) EXPECT_FALSE(log.anyContains(secret)) << secret.toStdString();
    // The backend makes up the tokens, so they cannot stand in the table's secrets and are read
    // from the answer. Answers without an accessToken have nothing to look for and are passed
    // over.
    if (answer.toObject().contains("accessToken")) {
      EXPECT_FALSE(log.anyContains(answer.toObject().value("accessToken").toString()));
      EXPECT_FALSE(log.anyContains(answer.toObject().value("refreshToken").toString()));
    }
  }
}

// --- operations without a body from the caller that yield the answer

struct AnswerCase {
  const char* operation;
  // Takes no argument, so an operation that needs an id is wrapped in a lambda that supplies it.
  std::function<QCoro::Task<QJsonValue>()> send;
  QString method;
  QString path;
  QString answerMessage;
};

// Covers reads and the two account actions that carry their id in the path. The token has to be
// sent in each case and the body has to be empty, for POST as well as for GET.
TEST_F(AuthApiAccountTest, OperationsWithoutBodySendTheirRequestWithTheTokenAndYieldTheAnswer) {
  const QString userId = signIn();
  // Two accounts, because removeAccount deletes the first before switchAccount runs; with a single
  // one the switch would find nothing.
  const qint64 removed = addSavedAccount(userId);
  const qint64 switched = addSavedAccount(userId);

  // The lambdas capture the ids by reference, which holds because the loop runs while both
  // variables are still in scope.
  const AnswerCase cases[] = {
      {"getProfile", AuthApi::getProfile, "GET", "/api/user/getprofile", "Profile fetched successfully"},
      {"getSavedAccounts", AuthApi::getSavedAccounts, "GET", "/api/account/getsavedaccounts",
       "Saved accounts fetched successfully"},
      {"getApplications", AuthApi::getApplications, "GET", "/api/account/getapplications",
       "Applications fetched successfully"},
      {"removeAccount", [&] { return AuthApi::removeAccount(removed); }, "POST",
       "/api/account/remove-account/" + QString::number(removed), "Account removed successfully"},
      {"switchAccount", [&] { return AuthApi::switchAccount(switched); }, "POST",
       "/api/account/switch-account/" + QString::number(switched), "Login address ready"},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.operation);
    const QJsonValue answer = awaitTask(c.send());
    const fake::RecordedRequest request = onlyRequestTo(c.path);
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.query, QString());
    EXPECT_TRUE(request.hasHeader("Authorization"));
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(answer.toObject().value("message").toString(), c.answerMessage);
  }
  // The answer's message alone would not show a removal; the lookup in the backend's state does,
  // as it now gives a null pointer.
  EXPECT_EQ(state().credentials.account(removed), nullptr);
  // Asked a second time and only after the loop, since onlyRequestTo accepts a single request for
  // the profile path. It shows that the profile returned is that of the signed-in user.
  EXPECT_EQ(awaitTask(AuthApi::getProfile()).toObject().value("data").toObject().value("userId").toString(), userId);
}

TEST_F(AuthApiAccountTest, TheSwitchAnswerWithTheCredentialsReachesTheCallerButNotTheLog) {
  const qint64 account = addSavedAccount(signIn());
  // Started after the account was added, so it holds only what the switch itself logs.
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::switchAccount(account));
  const QString fullLoginUrl = answer.toObject().value("data").toObject().value("fullLoginUrl").toString();
  // The address is the application's login address with the account's name and password as its
  // query; the @ of the user name is encoded as %40.
  EXPECT_EQ(fullLoginUrl, QStringLiteral("https://mail.example/login?username=asha%40mail.example&password=hunter2-pass"));
  EXPECT_FALSE(log.anyContains(QStringLiteral("hunter2-pass")));
  // The field's name must be missing too, so the answer's data is not logged even with the
  // password blanked out.
  EXPECT_FALSE(log.anyContains(QStringLiteral("fullLoginUrl")));
}

// --- failures of the operations that raise

struct RaisingCase {
  const char* operation;
  std::function<QCoro::Task<QJsonValue>()> send;
  QString path;
  // Whether the operation logs its name, " error: " and the failure's text before the failure
  // reaches the caller; in this table signup is the one that does not.
  bool logsItsOwnLine;
};

// Makes each operation meet a 503 and checks that the backend's body comes through whole as the
// text of a MessageException, whether or not the operation logs a line of its own.
TEST_F(AuthApiAccountTest, PipelineFailuresReachTheCallerUnchangedAfterTheOperationsOwnLogLine) {
  signIn();
  // The content does not matter, as the injected answer is given whatever the request holds; the
  // same goes for the account id 9 in the table.
  const OrderedJson body = OrderedJson::object().add("x", 1);
  const RaisingCase cases[] = {
      {"checkRegisterMobile", [] { return AuthApi::checkRegisterMobile("9876500001"); }, "/api/auth/checkregitermobile",
       true},
      {"generateOtp", [&] { return AuthApi::generateOtp(body); }, "/api/auth/generate-otp", true},
      {"verifyOtp", [&] { return AuthApi::verifyOtp(body); }, "/api/auth/verify-otp", true},
      {"loginWithOtp", [&] { return AuthApi::loginWithOtp(body); }, "/api/auth/login/otp", true},
      {"signup", [&] { return AuthApi::signup(body); }, "/api/auth/signup", false},
      {"getProfile", AuthApi::getProfile, "/api/user/getprofile", true},
      {"updateProfile", [&] { return AuthApi::updateProfile(body); }, "/api/user/updateprofile", true},
      {"advancedSearch", [] { return AuthApi::advancedSearch("ravi"); }, "/api/user/search-advanced", true},
      {"getSavedAccounts", AuthApi::getSavedAccounts, "/api/account/getsavedaccounts", true},
      {"getApplications", AuthApi::getApplications, "/api/account/getapplications", true},
      {"saveAccount", [&] { return AuthApi::saveAccount(body); }, "/api/account/save-account", true},
      {"removeAccount", [] { return AuthApi::removeAccount(9); }, "/api/account/remove-account/9", true},
      {"switchAccount", [] { return AuthApi::switchAccount(9); }, "/api/account/switch-account/9", true},
  };
  for (const RaisingCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // The operation's name is part of the body, so a failure left over from another case could not
    // pass for this one. For getProfile the body is {"success":false,"message":"down for
    // getProfile"}.
    const QByteArray refusal = QByteArrayLiteral("{\"success\":false,\"message\":\"down for ") + c.operation + "\"}";
    backend().injectFault(c.path, Fault::answer(503, refusal));
    LogCapture log;
    const Raised raised = failureOf(c.send());
    EXPECT_TRUE(raised.messageException);
    // The whole body follows the prefix, not just its message field.
    EXPECT_EQ(raised.text, QStringLiteral("Exception: ") + QString::fromUtf8(refusal));
    const QString ownLine = QString::fromLatin1(c.operation) + QStringLiteral(" error: ") + raised.text;
    // Compares with the flag instead of expecting true, so a line that turns up for signup fails
    // as well.
    EXPECT_EQ(log.contains(ownLine), c.logsItsOwnLine);
    // Matters for signup only: no line may hold "signup error: ", whatever text follows it. For
    // the other cases the second operand is false, so the check passes.
    EXPECT_FALSE(log.anyContains(QString::fromLatin1(c.operation) + QStringLiteral(" error: ")) && !c.logsItsOwnLine);
  }
}

TEST_F(AuthApiAccountTest, OfflineTheRaisingOperationsSendNothingAndRaiseTheConnectionFailure) {
  signIn();
  // Comes after signIn, so the failures below are due to the connection and not to a missing
  // token.
  goOffline();
  LogCapture log;
  EXPECT_EQ(failureOf(AuthApi::getProfile()).text, QStringLiteral("Exception: No internet connection"));
  EXPECT_TRUE(log.contains(QStringLiteral("getProfile error: Exception: No internet connection")));
  EXPECT_EQ(failureOf(AuthApi::getUserProfile("1001")).text, QStringLiteral("Exception: No internet connection"));
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text, QStringLiteral("Exception: No internet connection"));
  // Looks at all requests and not at one path, so it also relies on signIn leaving no recorded
  // request behind.
  EXPECT_TRUE(backend().requests().empty());
}

// --- registration check

TEST_F(AuthApiAccountTest, RegistrationCheckSendsTheNumberEncodedWithoutTokenAndLogsItsSteps) {
  // Signed in on purpose: a missing Authorization header then shows that this operation leaves the
  // token out, not that there was none.
  signIn();
  const QString userId = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::checkRegisterMobile(QStringLiteral("+91 98765 00002")));

  // In this address a space becomes %20 and the plus sign %2B. The search address further down
  // writes a space as a plus sign instead, so the two encodings must not be swapped.
  const QString url = base() + QStringLiteral("/api/auth/checkregitermobile?mobile=%2B91%2098765%2000002");
  EXPECT_EQ(AuthService::checkRegisterMobile(QStringLiteral("+91 98765 00002")), url);
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/auth/checkregitermobile"));
  EXPECT_EQ(request.method, QStringLiteral("POST"));
  EXPECT_EQ(request.query, QStringLiteral("mobile=%2B91%2098765%2000002"));
  EXPECT_FALSE(request.hasHeader("Authorization"));
  EXPECT_TRUE(request.body.isEmpty());
  EXPECT_EQ(answer.toObject().value("data").toObject().value("userId").toString(), userId);
  // The lines must come in this order, with the number as it was typed and the address as it was
  // sent. The last one repeats the answer in compact form with its keys sorted.
  EXPECT_TRUE(log.containsInOrder({"AuthApi: checkRegisterMobile called for phone: +91 98765 00002", "URL: " + url,
                                   "AuthApi: Response type: object",
                                   "AuthApi: Response: " + QString::fromUtf8(compact(answer))}));

  // A 200 answer that is not JSON is no failure here: it reaches the caller as a text value and is
  // logged with the type text.
  backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"), Fault::answer(200, "registered"));
  // Without this the search below would also run over the lines of the first call.
  log.clear();
  EXPECT_EQ(awaitTask(AuthApi::checkRegisterMobile(QStringLiteral("1&x=2"))), QJsonValue(QStringLiteral("registered")));
  // The & and the = inside the number become %26 and %3D, so they cannot start a second parameter.
  // The path has two requests by now, so the last one is taken instead of using onlyRequestTo.
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/checkregitermobile")).back().query, QStringLiteral("mobile=1%26x%3D2"));
  EXPECT_TRUE(log.containsInOrder({"AuthApi: Response type: text", "AuthApi: Response: registered"}));
}

// --- profiles and search

TEST_F(AuthApiAccountTest, UserProfileIsReadFromTheAnswersDataWhateverItsSuccess) {
  signIn();
  const QString userId = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  const GetUserProfile profile = awaitTask(AuthApi::getUserProfile(userId));
  EXPECT_EQ(profile.userId, userId);
  EXPECT_EQ(profile.firstName, QStringLiteral("Ravi"));
  // Checked before the faults below send more requests to the same path.
  const fake::RecordedRequest request = onlyRequestTo("/api/user/info/" + userId);
  EXPECT_EQ(request.method, QStringLiteral("GET"));
  EXPECT_TRUE(request.hasHeader("Authorization"));

  const QString path = "/api/user/info/" + userId;
  // The profile is read although success is false: only the shape of data decides.
  backend().injectFault(path, Fault::answer(200, R"({"success":false,"data":{"firstName":"Kept"}})"));
  EXPECT_EQ(awaitTask(AuthApi::getUserProfile(userId)).firstName, QStringLiteral("Kept"));

  // An answer given with status 200 and the text of the failure it must cause.
  struct Case {
    QByteArray answer;
    QString failure;
  };
  // The first four answers have no object under data at the top level and share one message. The
  // last has the right shape, but firstName is a number, so reading the field fails with a type
  // error that lacks the "Exception: " prefix.
  const Case cases[] = {
      {"just text", "Exception: Invalid user profile response"},
      {R"([{"data":{}}])", "Exception: Invalid user profile response"},
      {R"({"success":true})", "Exception: Invalid user profile response"},
      {R"({"success":true,"data":[{"firstName":"A"}]})", "Exception: Invalid user profile response"},
      {R"({"success":true,"data":{"firstName":7}})", "type error: \"firstName\" must be a text or null, not a number"},
  };
  for (const Case& c : cases) {
    backend().injectFault(path, Fault::answer(200, c.answer));
    LogCapture log;
    EXPECT_EQ(failureOf(AuthApi::getUserProfile(userId)).text, c.failure) << c.answer.toStdString();
    // Unlike getProfile, this operation adds no error line of its own to the log.
    EXPECT_FALSE(log.anyContains(QStringLiteral("getUserProfile error")));
  }
}

TEST_F(AuthApiAccountTest, UserIdIsOnePathSegmentWhateverItHolds) {
  signIn();
  // Left unencoded, the question mark would end the path at 7 and turn x=1 into a query. The
  // backend's refusal is passed on as its raw body.
  EXPECT_EQ(failureOf(AuthApi::getUserProfile(QStringLiteral("7?x=1"))).text,
            QStringLiteral(R"(Exception: {"message":"User not found","success":false})"));
  // The recorded path is the decoded one, so the id is found here with its question mark in place.
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/user/info/7?x=1"));
  EXPECT_EQ(request.query, QString());
}

TEST_F(AuthApiAccountTest, AdvancedSearchEncodesItsQueryAndLogsTheAddress) {
  signIn();
  addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::advancedSearch(QStringLiteral("+91 98765|0")));
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/user/search-advanced"));
  EXPECT_EQ(request.method, QStringLiteral("GET"));
  // The plus sign becomes %2B, the space a plus sign and the bar %7C; the limit of 20 is added by
  // the operation.
  EXPECT_EQ(request.query, QStringLiteral("query=%2B91+98765%7C0&limit=20"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
  // The address has to be the first line logged, with the same encoded query that was sent.
  EXPECT_EQ(log.lines().value(0), "Search URL: " + base() + "/api/user/search-advanced?query=%2B91+98765%7C0&limit=20");
  EXPECT_EQ(answer.toObject().value("message").toString(), QStringLiteral("No users found"));

  const QJsonArray hits = awaitTask(AuthApi::advancedSearch(QStringLiteral("Ravi"))).toObject().value("data").toArray();
  // ASSERT, because the next line reads the first entry.
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].toObject().value("firstName").toString(), QStringLiteral("Ravi"));
}

TEST_F(AuthApiAccountTest, PhoneSearchYieldsAtMostTheFirstUserFound) {
  signIn();
  const QString ravi = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  // Both numbers contain 98765000, so more than one user matches the search and the single result
  // is due to the limit.
  addUser(QStringLiteral("Ravina"), QStringLiteral("9876500022"));
  LogCapture log;
  const QJsonObject found = awaitTask(AuthApi::searchUserByPhone(QStringLiteral("98765000")));
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/user/search-advanced"));
  EXPECT_EQ(request.method, QStringLiteral("GET"));
  // The same path as the advanced search, but with a limit of 1 in place of 20.
  EXPECT_EQ(request.query, QStringLiteral("query=98765000&limit=1"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
  EXPECT_TRUE(found.value("success").toBool());
  EXPECT_EQ(found.value("message").toString(), QStringLiteral("Users found"));
  ASSERT_EQ(found.value("data").toArray().size(), 1);
  EXPECT_EQ(found.value("data").toArray()[0].toObject().value("userId").toString(), ravi);
  // The logged answer starts with data because the keys are sorted when it is written out.
  EXPECT_TRUE(log.anyContains(QStringLiteral("Phone search response: {\"data\":[{")));

  // Only the request matters here, so the result is dropped: the separators in the text are
  // encoded and stay inside the query parameter.
  awaitTask(AuthApi::searchUserByPhone(QStringLiteral("1&x=2")));
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/search-advanced")).back().query, QStringLiteral("query=1%26x%3D2&limit=1"));
}

// Unlike advancedSearch, this operation does not raise: refusals, broken answers and lost
// connections all come back as an object with data, message and success.
TEST_F(AuthApiAccountTest, PhoneSearchTurnsEveryOtherAnswerAndEveryFailureIntoAResult) {
  signIn();
  struct Case {
    Fault fault;
    // The complete result in compact form, with its keys in sorted order.
    const char* result;
  };
  // Success needs the value true and a list with an entry: an empty list, the text "true" and an
  // object under data all give success false. Of two users only the first is kept, and a null
  // message becomes "User found". A message of the backend's own is kept for an empty list, while
  // a missing one becomes "User not found". An answer that is no object, or a request that fails,
  // gives "Something went wrong".
  const Case cases[] = {
      {Fault::answer(200, R"({"success":true,"data":[]})"), R"({"data":[],"message":"User not found","success":false})"},
      {Fault::answer(200, R"({"success":true,"data":[],"message":"No users found"})"),
       R"({"data":[],"message":"No users found","success":false})"},
      {Fault::answer(200, R"({"success":true,"data":[{"userId":"1"},{"userId":"2"}],"message":null})"),
       R"({"data":[{"userId":"1"}],"message":"User found","success":true})"},
      {Fault::answer(200, R"({"success":"true","data":[{"userId":"1"}]})"),
       R"({"data":[],"message":"User not found","success":false})"},
      {Fault::answer(200, R"({"success":true,"data":{"userId":"1"}})"),
       R"({"data":[],"message":"User not found","success":false})"},
      {Fault::answer(200, R"([{"userId":"1"}])"), R"({"data":[],"message":"Something went wrong","success":false})"},
      {Fault::answer(200, "not json"), R"({"data":[],"message":"Something went wrong","success":false})"},
      {Fault::answer(500, R"({"message":"boom"})"), R"({"data":[],"message":"Something went wrong","success":false})"},
      // Last: a dropped GET is sent again once by the HTTP client, so every one is dropped.
      {Fault::dropConnection().always(), R"({"data":[],"message":"Something went wrong","success":false})"},
  };
  for (const Case& c : cases) {
    // Set anew for each case, so that the one request of this turn meets the answer meant for it.
    backend().injectFault(QStringLiteral("/api/user/search-advanced"), c.fault);
    EXPECT_EQ(compact(awaitTask(AuthApi::searchUserByPhone(QStringLiteral("9876500002")))), bytesOf(c.result))
        << c.fault.body.toStdString();
  }
}

// --- profile picture

class ProfilePictureTest : public AuthApiAccountTest {
 protected:
  // The base fixture is set up first, then the picture is written. The file object closes at the
  // end of this function, so the bytes are on disk before the test body starts.
  void SetUp() override {
    AuthApiAccountTest::SetUp();
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first byte, 0x89, is not valid UTF-8 on its own, so an upload that treated the content
    // as text would change it. The P after it is no hexadecimal digit and so ends the escape.
    file.write("\x89PNG picture bytes");
  }
  void TearDown() override {
    QFile::remove(picture);
    AuthApiAccountTest::TearDown();
  }

  // Set when the fixture is constructed, so the name is ready for SetUp and TearDown. Its last
  // part is the file name expected in the upload.
  const QString picture = QDir::temp().filePath(QStringLiteral("tavelo_authacc_face.png"));
};

TEST_F(ProfilePictureTest, UploadSendsThePartFileWithTheTokenAndReadsTheWholeAnswer) {
  const QString userId = signIn();
  const ResponseModel<UplodProfileImage> result = awaitTask(AuthApi::uploaduserProfileImage(picture));
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/user/upload-profile-image"));
  EXPECT_EQ(request.method, QStringLiteral("POST"));
  EXPECT_EQ(request.query, QString());
  EXPECT_TRUE(request.hasHeader("Authorization"));
  // Reads the recorded body back into its parts, so the checks do not depend on the boundary text.
  const fake::MultipartForm form = fake::MultipartForm::read(request);
  ASSERT_EQ(form.files.size(), 1u);
  EXPECT_EQ(form.files[0].name, QStringLiteral("file"));
  // Only the name is sent, without the folder it was read from.
  EXPECT_EQ(form.files[0].fileName, QStringLiteral("tavelo_authacc_face.png"));
  EXPECT_EQ(form.files[0].data, QByteArray("\x89PNG picture bytes"));

  EXPECT_TRUE(result.status);
  EXPECT_EQ(result.message, QStringLiteral("Profile image uploaded successfully"));
  // Both the data and its address are optional, and the lines after this one dereference them.
  ASSERT_TRUE(result.data && result.data->mainImageUrl);
  // The backend's state holds the stored path; the answer carries it as a full address, so it is
  // made absolute before the comparison.
  EXPECT_EQ(result.data->mainImageUrl, state().absoluteUrl(state().users.find(userId)->profileImage));
  EXPECT_EQ(result.data->message, result.message);
}

// Runs the upload against good, refused and malformed answers. The outcome must always be a
// returned model, since an exception would leave awaitTask and fail the test.
TEST_F(ProfilePictureTest, UploadNeverRaisesAndTellsEveryOutcomeByStatusAndMessage) {
  signIn();
  struct Case {
    Fault fault;
    bool status;
    QString message;
    // Empty both when there is no data and when there is data without an address; the check on
    // data.has_value() tells these two apart.
    std::optional<QString> mainImageUrl;
  };
  // A message in the answer is used even with status 500 or 401; without one the text is "Upload
  // failed" or the default for success. An answer that is JSON but no object gives "Invalid
  // response format". Errors while reading the answer, such as a number for mainImageUrl or a page
  // that is not JSON, are turned into the message as well.
  const Case cases[] = {
      {Fault::answer(500, R"({"success":false,"message":"Too large"})"), false, "Too large", std::nullopt},
      {Fault::answer(200, R"({"success":false})"), false, "Upload failed", std::nullopt},
      {Fault::answer(200, R"({"success":true,"mainImageUrl":"/files/a.png"})"), true,
       "Profile image uploaded successfully", "/files/a.png"},
      {Fault::answer(200, R"({"success":true,"message":"Stored"})"), true, "Stored", std::nullopt},
      {Fault::answer(200, R"(["success"])"), false, "Invalid response format", std::nullopt},
      {Fault::answer(401, R"({"message":"Unauthorized"})"), false, "Unauthorized", std::nullopt},
      {Fault::answer(200, R"({"success":true,"mainImageUrl":5})"), false,
       "type error: \"mainImageUrl\" must be a text or null, not a number", std::nullopt},
      {Fault::answer(200, "<html>oops</html>"), false, "Exception: FormatException: the answer is not JSON",
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.body.toStdString());
    backend().injectFault(QStringLiteral("/api/user/upload-profile-image"), c.fault);
    const ResponseModel<UplodProfileImage> result = awaitTask(AuthApi::uploaduserProfileImage(picture));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.data.has_value(), c.status);
    // The address is read only when there is data; otherwise the empty value stands in for it, so
    // that both kinds of case compare in one line.
    EXPECT_EQ(result.data ? result.data->mainImageUrl : std::nullopt, c.mainImageUrl);
  }

  // This failure comes from reading the file, so no fault has to be injected for it.
  const ResponseModel<UplodProfileImage> missing =
      awaitTask(AuthApi::uploaduserProfileImage(QStringLiteral("/nonexistent/face.png")));
  EXPECT_FALSE(missing.status);
  EXPECT_EQ(missing.message, QStringLiteral("Exception: cannot read /nonexistent/face.png"));
}

// --- the device login and logout record

TEST_F(AuthApiAccountTest, DeviceRecordSendsTheEncodedQueryWithoutTokenAndTruncatedSize) {
  signIn();
  LogCapture log;
  // The height comes before the width in the arguments, while the query names the width first.
  // Both lose their fraction: 1280.7 is sent as 1280, where rounding would give 1281.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), QStringLiteral("Windows"), 0, 720.2, 1280.7));
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/data/DeviceLoginLogout"));
  // The device type is joined to the configured client id by two bars, which are encoded as
  // %7C%7C. The id is put in as it stands, so this text holds only while the id needs no encoding.
  const QString query = "RequestType=0&DeviceClientID=machine-1&DeviceType=Windows%7C%7C" + config::deviceClientId() +
                        "&DeviceWidth=1280&DeviceHeight=720";
  EXPECT_EQ(request.method, QStringLiteral("GET"));
  EXPECT_EQ(request.query, query);
  EXPECT_FALSE(request.hasHeader("Authorization"));
  EXPECT_EQ(log.lines().value(0), "DeviceLoginLogout API Call: " + base() + "/api/data/DeviceLoginLogout?" + query);
  EXPECT_TRUE(log.contains(
      QStringLiteral(R"(DeviceLoginLogout Response: {"message":"Device activity recorded","success":true})")));
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  // The backend stores the decoded value, so the bars are back.
  EXPECT_EQ(state().deviceRecords[0].deviceType, "Windows||" + config::deviceClientId());
  EXPECT_EQ(state().deviceRecords[0].width, 1280);
  EXPECT_EQ(state().deviceRecords[0].height, 720);

  // A height that is not a number and a width far beyond an integer are both sent as 0; a plain
  // conversion of either to int would be undefined in C++.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("a&b=c d"), QStringLiteral("My PC"), 2, NAN, 1e300));
  EXPECT_EQ(sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).back().query,
            "RequestType=2&DeviceClientID=a%26b%3Dc+d&DeviceType=My+PC%7C%7C" + config::deviceClientId() +
                "&DeviceWidth=0&DeviceHeight=0");
  // The separators and the space arrive intact, so the encoding above can be undone without loss.
  EXPECT_EQ(state().deviceRecords.back().deviceClientId, QStringLiteral("a&b=c d"));
}

TEST_F(AuthApiAccountTest, DeviceRecordLogsEveryFailureAndCompletes) {
  backend().injectFault(QStringLiteral("/api/data/DeviceLoginLogout"), Fault::answer(500, "record store down"));
  LogCapture log;
  // An exception would leave awaitTask and fail the test, so reaching the next line shows that the
  // failure was only logged.
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), QStringLiteral("Windows"), 2, 600, 800));
  EXPECT_TRUE(log.contains(QStringLiteral("DeviceLoginLogout Error: Exception: record store down")));

  goOffline();
  // Drops the lines of the refused call, so the next check can only be met by the offline one.
  log.clear();
  awaitTask(AuthApi::deviceLoginLogout(QStringLiteral("machine-1"), QStringLiteral("Windows"), 2, 600, 800));
  EXPECT_TRUE(log.contains(QStringLiteral("DeviceLoginLogout Error: Exception: No internet connection")));
  // Still the one request from before going offline; the second call sent nothing.
  EXPECT_EQ(sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).size(), 1u);
}

// --- the device list

class DeviceListTest : public AuthApiAccountTest {
 protected:
  // Gives one user three sessions, in the order own computer, laptop, phone. The tests rely on it
  // when they take devices[1] for the laptop.
  void SetUp() override {
    AuthApiAccountTest::SetUp();
    userId = signIn();
    // The sign-in has left its session id in the preference store; the other two sessions are made
    // in the backend alone and do not touch the store.
    ownSessionId = store->getString(QStringLiteral("sessionId")).value_or(QString());
    laptopSessionId = state()
                          .signIn(userId, {"laptop-7", "Laptop", "Windows", "XPS", "10.0.0.2", "fcm-secret-laptop"})
                          .sessionId;
    phoneSessionId = state().signIn(userId, {"phone-3", "Phone", "Android", "Pixel", "10.0.0.3", ""}).sessionId;
  }

  // The session ids of the devices marked as this computer's.
  QStringList currentSessions(const QList<DeviceModel>& devices) {
    QStringList marked;
    for (const DeviceModel& device : devices)
      if (device.isCurrentDevice) marked.append(device.sessionId);
    return marked;
  }

  QString userId;
  QString ownSessionId;
  QString laptopSessionId;
  QString phoneSessionId;
};

// Sets each combination of stored ids and checks which devices come back marked as the current
// one.
TEST_F(DeviceListTest, DevicesAreMarkedByTheStoredSessionIdOrDeviceId) {
  struct Case {
    std::optional<QString> storedSessionId;
    std::optional<QString> storedDeviceId;
    QStringList marked;
  };
  // Either id is enough. With the laptop's session and the phone's device id stored together, both
  // devices are marked, and ids that match nothing mark none.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {}},
      {ownSessionId, std::nullopt, {ownSessionId}},
      {std::nullopt, "laptop-7", {laptopSessionId}},
      {laptopSessionId, "phone-3", {laptopSessionId, phoneSessionId}},
      {"no-such-session", "no-such-device", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedSessionId.value_or("-").toStdString() + " " + c.storedDeviceId.value_or("-").toStdString());
    // Both keys are cleared first, as the sign-in and the case before may have left values there.
    store->remove(QStringLiteral("sessionId"));
    store->remove(QStringLiteral("deviceId"));
    if (c.storedSessionId) store->setString(QStringLiteral("sessionId"), *c.storedSessionId);
    if (c.storedDeviceId) store->setString(QStringLiteral("deviceId"), *c.storedDeviceId);
    const QList<DeviceModel> devices = awaitTask(AuthApi::getDeviceList());
    // ASSERT guards the indexing below; the own, laptop and phone sessions make three.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[1].deviceName, QStringLiteral("Laptop"));
    // The caller does receive the push token, although it must stay out of the log.
    EXPECT_EQ(devices[1].fcmToken, QStringLiteral("fcm-secret-laptop"));
    EXPECT_EQ(currentSessions(devices), c.marked);
  }

  // Each case has sent a request to this path, so the first is looked at instead of asking for the
  // only one.
  const fake::RecordedRequest request = sentTo(QStringLiteral("/api/device/list")).front();
  EXPECT_EQ(request.method, QStringLiteral("GET"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
}

TEST_F(DeviceListTest, WithoutAnOpenStoreNoDeviceIsMarked) {
  // With an open store this id would mark the laptop, so the empty result below is due to the
  // missing store.
  store->setString(QStringLiteral("deviceId"), QStringLiteral("laptop-7"));
  preferences = nullptr;
  const QList<DeviceModel> devices = awaitTask(AuthApi::getDeviceList());
  // Put back before the checks, so that later code finds the store open again whatever they show.
  preferences = store;
  EXPECT_EQ(devices.size(), 3);
  EXPECT_EQ(currentSessions(devices), QStringList());
}

TEST_F(DeviceListTest, OnlyTheOutlineOfTheAnswerIsLogged) {
  LogCapture log;
  awaitTask(AuthApi::getDeviceList());
  EXPECT_EQ(log.lines().value(0), QStringLiteral("AuthApi: Fetching device list"));
  // Instead of the content, the log gets the success value and the number of entries.
  EXPECT_TRUE(log.contains(QStringLiteral("Device list response: success true, data 3 entries")));
  EXPECT_FALSE(log.anyContains(QStringLiteral("fcm-secret-laptop")));
  EXPECT_FALSE(log.anyContains(laptopSessionId));
}

TEST_F(DeviceListTest, AnswerShapesGiveTheDevicesTheyHold) {
  struct Case {
    QByteArray answer;
    QStringList deviceNames;
  };
  // A single object counts as a list of one, and an entry without a name becomes "Unknown Device".
  // Where success is false or missing, or data is neither a list nor an object, the result is an
  // empty list and not a failure.
  const Case cases[] = {
      {R"({"success":true,"data":{"deviceName":"Only","sessionID":1}})", {"Only"}},
      {R"({"success":true,"data":[{"deviceName":"A"},{}]})", {"A", "Unknown Device"}},
      {R"({"success":false,"data":[{"deviceName":"A"}]})", {}},
      {R"({"data":[{"deviceName":"A"}]})", {}},
      {R"({"success":true,"data":"none"})", {}},
      {R"({"success":true})", {}},
      {R"([{"deviceName":"A"}])", {}},
      {"plain text", {}},
  };
  for (const Case& c : cases) {
    backend().injectFault(QStringLiteral("/api/device/list"), Fault::answer(200, c.answer));
    QStringList names;
    for (const DeviceModel& device : awaitTask(AuthApi::getDeviceList())) names.append(device.deviceName);
    EXPECT_EQ(names, c.deviceNames) << c.answer.toStdString();
  }

  // Inside a list the rules are stricter: one entry that is no object fails the whole call, and
  // the valid entry before it is not returned.
  backend().injectFault(QStringLiteral("/api/device/list"),
                        Fault::answer(200, R"({"success":true,"data":[{"deviceName":"A"},"B"]})"));
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text, QStringLiteral("type error: a device must be an object, not text"));
  backend().injectFault(QStringLiteral("/api/device/list"),
                        Fault::answer(200, R"({"success":true,"data":[{"isActive":"yes"}]})"));
  EXPECT_FALSE(failureOf(AuthApi::getDeviceList()).messageException);

  // A refused request does raise here, unlike an answer of an unexpected shape, and it leaves no
  // error line named after the operation.
  backend().injectFault(QStringLiteral("/api/device/list"), Fault::answer(500, "list down"));
  LogCapture log;
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text, QStringLiteral("Exception: list down"));
  EXPECT_FALSE(log.anyContains(QStringLiteral("getDeviceList error")));
}

// --- device logouts

TEST_F(DeviceListTest, LogoutFromDeviceSendsTheRecordInItsOrderAndEndsThatSession) {
  const QList<DeviceModel> devices = awaitTask(AuthApi::getDeviceList());
  ASSERT_EQ(devices.size(), 3);
  // Started after the list was fetched, so it covers the logout alone.
  LogCapture log;
  const QJsonObject result = awaitTask(AuthApi::logoutFromDevice(devices[1]));
  EXPECT_EQ(compact(result), bytesOf(R"({"message":"Logged out successfully","success":true})"));

  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/device/logout"));
  EXPECT_EQ(request.method, QStringLiteral("POST"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
  // The record goes out with sessionId first and isActive last, not sorted, and is compared as
  // bytes. The session id differs from run to run and is filled in for %1.
  EXPECT_EQ(request.body, QStringLiteral(R"({"sessionId":"%1","deviceId":"laptop-7","fcmToken":"fcm-secret-laptop",)"
                                         R"("ipAddress":"10.0.0.2","deviceName":"Laptop","deviceType":"Windows",)"
                                         R"("isActive":true})")
                              .arg(laptopSessionId)
                              .toUtf8());
  EXPECT_FALSE(state().sessions.find(laptopSessionId)->active);
  // The own session stays active, so only the session named in the body was ended.
  EXPECT_TRUE(state().sessions.find(ownSessionId)->active);
  EXPECT_FALSE(log.anyContains(QStringLiteral("fcm-secret-laptop")));
}

TEST_F(DeviceListTest, LogoutFromAllDevicesPostsNoBodyAndEndsEverySession) {
  const QJsonObject result = awaitTask(AuthApi::logoutFromAllDevices());
  EXPECT_EQ(compact(result), bytesOf(R"({"message":"Logged out from all devices","success":true})"));
  const fake::RecordedRequest request = onlyRequestTo(QStringLiteral("/api/device/logout-all"));
  EXPECT_EQ(request.method, QStringLiteral("POST"));
  EXPECT_TRUE(request.hasHeader("Authorization"));
  EXPECT_TRUE(request.body.isEmpty());
  // The phone's session was not named in the request, yet it has ended with the rest.
  EXPECT_FALSE(state().sessions.find(phoneSessionId)->active);
}

TEST_F(DeviceListTest, LogoutsNeverRaiseAndTellEveryOutcomeInTheirResult) {
  struct Case {
    Fault fault;
    const char* single;  // the result of logoutFromDevice; logoutFromAllDevices' differs in its default text
  };
  // Success does not need JSON: a plain text or an empty 204 answer counts as done. An object must
  // hold success true, so {} gives false, still with the default text. A missing or null message
  // is replaced by that text, and a refused request gives the exception's text.
  const Case cases[] = {
      {Fault::answer(200, "OK"), R"({"message":"%1","success":true})"},
      {Fault::answer(204), R"({"message":"%1","success":true})"},
      {Fault::answer(200, R"({})"), R"({"message":"%1","success":false})"},
      {Fault::answer(200, R"({"success":true,"message":null})"), R"({"message":"%1","success":true})"},
      {Fault::answer(200, R"({"success":false,"message":"Session not found"})"),
       R"({"message":"Session not found","success":false})"},
      {Fault::answer(200, R"({"success":true,"message":"Bye"})"), R"({"message":"Bye","success":true})"},
      {Fault::answer(500, R"(gone)"), R"({"message":"Exception: gone","success":false})"},
  };
  // value(1) gives an empty record if the list is too short, where indexing with [1] would be
  // invalid.
  const DeviceModel device = awaitTask(AuthApi::getDeviceList()).value(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault.body.toStdString());
    // Each operation has its own path and needs its own fault, so both meet the same answer.
    backend().injectFault(QStringLiteral("/api/device/logout"), c.fault);
    backend().injectFault(QStringLiteral("/api/device/logout-all"), c.fault);
    // The operation's default text replaces %1. An expected result without that mark is left as it
    // is by arg, so one table serves both operations.
    EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromDevice(device))),
              QString::fromLatin1(c.single).arg("Logged out successfully").toUtf8());
    EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromAllDevices())),
              QString::fromLatin1(c.single).arg("Logged out from all devices").toUtf8());
  }

  // Done last, since the cases above need the connection; the failure comes back as a result here
  // too instead of being raised.
  goOffline();
  EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromDevice(device))),
            bytesOf(R"({"message":"Exception: No internet connection","success":false})"));
  EXPECT_EQ(compact(awaitTask(AuthApi::logoutFromAllDevices())),
            bytesOf(R"({"message":"Exception: No internet connection","success":false})"));
}

}  // namespace
