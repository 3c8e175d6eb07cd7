// The sign-in, profile, search and saved-account operations against the fake
// backend: the exact requests, the result shapes, the failure paths.
#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "api/auth_api.h"
#include "auth_api_account_fixture.h"
#include "demo_files.h"
#include "multipart_form.h"
#include "records/saved_account_model.h"
#include "support/log_capture.h"

namespace {

using namespace account_tests;
using fake::Fault;

// --- operations that send the caller's body

struct BodyCase {
  // Names the case in a failure message and also picks out the code login, which needs extra steps
  // in the loop.
  const char* operation;
  std::function<QCoro::Task<QJsonValue>(OrderedJson)> send;
  QString path;
  // Whether the request must carry the token; the client is signed in for all cases, so false
  // means it was held back.
  bool token;
  // Sent as it is and then compared byte for byte with what arrived.
  OrderedJson body;
  QString answerMessage;
  QStringList secrets;  // values that must not reach the log
};

TEST_F(AuthApiAccountTest, BodyOperationsSendTheCallersBodyInItsOrderAndYieldTheAnswer) {
  // This number is also the username of the code login below, so the login finds this user.
  const QString userId = signIn(QStringLiteral("9876500001"));
  // Fixes the code the backend issues, so that the bodies can name it in advance.
  backend().setFixedCode(QStringLiteral("482913"));
  // The code that the verifyOtp case redeems has to exist before the loop starts.
  state().codes.issue(userId, QStringLiteral("MOBILE"), state().nowMs());
  // saveAccount refers to an application by its id, so one must be in place first.
  const qint64 appId = state().credentials.addApplication({0, "Mail", "https://mail.example/login", "web", ""}).id;
  // Nested in two of the bodies, with a push token that has to stay out of the log at that depth
  // too.
  const OrderedJson device = OrderedJson::object()
                                 .add("deviceId", "machine-1")
                                 .add("deviceName", "Desk")
                                 .add("deviceType", "Windows")
                                 .add("fcmToken", "fcm-secret-77");

  // The cases run in this order against one backend state. Signup uses a number other than the
  // signed-in user's, and its null BirthDate has to arrive as null rather than be left out.
  const BodyCase cases[] = {
      {"generateOtp",
       AuthApi::generateOtp,
       "/api/auth/generate-otp",
       false,
       OrderedJson::object().add("userId", userId).add("otpType", "ALL").add("device", device),
       "OTP sent successfully",
       {"fcm-secret-77"}},
      {"verifyOtp",
       AuthApi::verifyOtp,
       "/api/auth/verify-otp",
       true,
       OrderedJson::object().add("UserId", userId).add("OtpCode", "482913").add("OtpType", "Mobile"),
       "OTP verified successfully",
       {"482913"}},
      {"loginWithOtp",
       AuthApi::loginWithOtp,
       "/api/auth/login/otp",
       false,
       OrderedJson::object().add("username", "9876500001").add("otp", "482913").add("device", device),
       "Login successful",
       {"482913", "fcm-secret-77"}},
      {"signup",
       AuthApi::signup,
       "/api/auth/signup",
       false,
       OrderedJson::object()
           .add("FirstName", "Ravi")
           .add("LastName", "Kumar")
           .add("BirthDate", nullptr)
           .add("Email", "ravi@example.com")
           .add("MobileNo", "9876500002")
           .add("CountryCode", "+91")
           .add("Password", "S3cret!pw"),
       "User registered successfully",
       {"S3cret!pw"}},
      {"updateProfile",
       AuthApi::updateProfile,
       "/api/user/updateprofile",
       true,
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
       "Profile updated successfully",
       {}},
      {"saveAccount",
       AuthApi::saveAccount,
       "/api/account/save-account",
       true,
       OrderedJson::object()
           .add("id", 0)
           .add("appId", appId)
           .add("nickname", "work")
           .add("username", "asha@mail.example")
           .add("password", "hunter2-pass"),
       "Account added successfully",
       {"hunter2-pass"}},
  };

  // The code login comes last, as the code it uses is good once and the
  // verification above uses another one.
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // Issues a fresh code of type ALL right before the login uses it; the one issued at the start
    // is of type MOBILE and goes to verifyOtp.
    if (QLatin1String(c.operation) == QLatin1String("loginWithOtp"))
      state().codes.issue(userId, QStringLiteral("ALL"), state().nowMs());
    // A new capture for each case, so the search for secrets looks at the lines of this operation.
    LogCapture log;
    const QJsonValue answer = awaitTask(c.send(c.body));

    // Demands exactly one request on the path, which works because no two cases share a path.
    const fake::RecordedRequest request = sentOnce(c.path, {"POST", "", c.token});
    // Compares bytes rather than parsed values, so a changed key order would fail.
    EXPECT_EQ(request.body, c.body.toJsonBytes());
    EXPECT_EQ(answer.toObject().value("success"), QJsonValue(true)) << compact(answer).toStdString();
    EXPECT_EQ(answer.toObject().value("message").toString(), c.answerMessage);
    for (const QString& secret : c.secrets) EXPECT_FALSE(log.anyContains(secret)) << secret.toStdString();
    if (QLatin1String(c.operation) == QLatin1String("loginWithOtp")) {
      // The tokens the answer brings stay out of the log too.
      for (const char* token : {"accessToken", "refreshToken"}) {
        const QString value = answer.toObject().value(QLatin1String(token)).toString();
        // An empty token would make the search of the log meaningless, so it is ruled out first.
        ASSERT_FALSE(value.isEmpty()) << token;
        EXPECT_FALSE(log.anyContains(value)) << token;
      }
    }
  }
}

// --- operations without a body from the caller that yield the answer

struct AnswerCase {
  const char* operation;
  // Takes no arguments; operations that need an id get it from the lambda around them.
  std::function<QCoro::Task<QJsonValue>()> send;
  QString method;
  QString path;
  QString answerMessage;
};

TEST_F(AuthApiAccountTest, OperationsWithoutBodySendTheirRequestWithTheTokenAndYieldTheAnswer) {
  const QString userId = signIn();
  // Two accounts, because removeAccount deletes its own before switchAccount runs and the switch
  // needs one that still exists.
  const qint64 removed = addSavedAccount(userId);
  const qint64 switched = addSavedAccount(userId);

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
    const fake::RecordedRequest request = sentOnce(c.path, {c.method, "", true});
    // The POSTs are empty too: the account's id travels in the path.
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(answer.toObject().value("message").toString(), c.answerMessage);
  }
  // Looks into the backend's state, so a friendly message without a real removal would not pass.
  EXPECT_EQ(state().credentials.account(removed), nullptr);
  // Stands after the loop because a second getProfile request before it would break the count of
  // one in sentOnce.
  EXPECT_EQ(awaitTask(AuthApi::getProfile()).toObject().value("data").toObject().value("userId").toString(), userId);
}

TEST_F(AuthApiAccountTest, TheSwitchAnswerWithTheCredentialsReachesTheCallerButNotTheLog) {
  const qint64 account = addSavedAccount(signIn());
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::switchAccount(account));
  const QString fullLoginUrl = answer.toObject().value("data").toObject().value("fullLoginUrl").toString();
  // The address is the application's login address with the saved username and password added; the
  // @ of the username is encoded as %40.
  EXPECT_EQ(fullLoginUrl,
            QStringLiteral("https://mail.example/login?username=asha%40mail.example&password=hunter2-pass"));
  EXPECT_FALSE(log.anyContains(QStringLiteral("hunter2-pass")));
  // Not even the field's name is logged, so this part of the answer is left out rather than
  // masked.
  EXPECT_FALSE(log.anyContains(QStringLiteral("fullLoginUrl")));
}

TEST_F(AuthApiAccountTest, SavedAccountsAreReadWithTheirPasswordWhichNoLogLineCarries) {
  const qint64 account = addSavedAccount(signIn());
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::getSavedAccounts());
  const QJsonArray list = answer.toObject().value("data").toArray();
  // Stops the test here if the list is empty, since the next line reads its first entry.
  ASSERT_EQ(list.size(), 1);
  const SavedAccountModel saved = SavedAccountModel::fromJson(list[0].toObject());
  EXPECT_EQ(saved.id, account);
  // Shows that the password really was in the answer; otherwise its absence from the log would
  // prove nothing.
  EXPECT_EQ(saved.password, QStringLiteral("hunter2-pass"));
  // An empty log would pass the next check without testing it.
  EXPECT_FALSE(log.lines().isEmpty());
  EXPECT_FALSE(log.anyContains(QStringLiteral("hunter2-pass")));
}

// --- failures of the operations that raise

struct RaisingCase {
  // Also the start of the operation's own log line, as in "getProfile error: ...".
  const char* operation;
  std::function<QCoro::Task<QJsonValue>()> send;
  QString path;
  // False for signup alone, whose failure passes through without a line of its own.
  bool logsItsOwnLine;
};

TEST_F(AuthApiAccountTest, PipelineFailuresReachTheCallerUnchangedAfterTheOperationsOwnLogLine) {
  signIn();
  // The content doesn't matter, as the planted answer comes back before the service would judge
  // it.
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
    // The refusal names the operation, so a text left over from another case can't pass for this
    // one.
    const QByteArray refusal = QByteArrayLiteral("{\"success\":false,\"message\":\"down for ") + c.operation + "\"}";
    // A 503 is raised directly; a 401 would first set off a token renewal.
    backend().injectFault(c.path, Fault::answer(503, refusal));
    LogCapture log;
    const Raised raised = failureOf(c.send());
    EXPECT_TRUE(raised.messageException);
    // The caller sees the raw body behind a single "Exception: ": logging the failure must neither
    // wrap nor reword it.
    EXPECT_EQ(raised.text, QStringLiteral("Exception: ") + QString::fromUtf8(refusal));
    const QString ownPrefix = QString::fromLatin1(c.operation) + QStringLiteral(" error: ");
    // The first check wants the full line with the raised text, the second looks for the bare
    // prefix. For signup both must find nothing, so a differently worded line would be caught as
    // well.
    EXPECT_EQ(log.contains(ownPrefix + raised.text), c.logsItsOwnLine);
    EXPECT_EQ(log.anyContains(ownPrefix), c.logsItsOwnLine);
  }
}

TEST_F(AuthApiAccountTest, AnErrorAnswerThatRepeatsTheSentSecretsIsLoggedWithThemMasked) {
  // One secret at the top level and one inside `device`, next to a number that is not treated as
  // secret.
  const OrderedJson body = OrderedJson::object()
                               .add("mobile", "9876543210")
                               .add("otp", "482913")
                               .add("device", OrderedJson::object().add("fcmToken", "push-token-7"));
  // The answer repeats the secrets inside a sentence, so masking by field name alone would miss
  // them.
  const QByteArray echo = R"({"message":"code 482913 for push-token-7 is wrong","mobile":"9876543210"})";
  backend().injectFault(QStringLiteral("/api/auth/login/otp"), Fault::answer(400, echo));
  LogCapture log;
  const Raised raised = failureOf(AuthApi::loginWithOtp(body));
  // The caller still gets the answer as it came; only the log is masked.
  EXPECT_EQ(raised.text, QStringLiteral("Exception: ") + QString::fromUtf8(echo));
  // Both secrets become ***, while the mobile number stays readable.
  const QString masked = QStringLiteral(R"(Exception: {"message":"code *** for *** is wrong","mobile":"9876543210"})");
  // The failure is logged twice, by the pipeline and by the operation, and both lines have to be
  // masked.
  EXPECT_TRUE(log.contains(QStringLiteral(" API Error: ") + masked));
  EXPECT_TRUE(log.contains(QStringLiteral("loginWithOtp error: ") + masked));
  EXPECT_FALSE(log.anyContains(QStringLiteral("482913")));
  EXPECT_FALSE(log.anyContains(QStringLiteral("push-token-7")));
}

TEST_F(AuthApiAccountTest, OfflineTheRaisingOperationsSendNothingAndRaiseTheConnectionFailure) {
  signIn();
  // Comes after the sign-in, so the calls are refused for the missing connection and not for a
  // missing token.
  goOffline();
  LogCapture log;
  EXPECT_EQ(failureOf(AuthApi::getProfile()).text, QStringLiteral("Exception: No internet connection"));
  EXPECT_TRUE(log.contains(QStringLiteral("getProfile error: Exception: No internet connection")));
  EXPECT_EQ(failureOf(AuthApi::getUserProfile("1001")).text, QStringLiteral("Exception: No internet connection"));
  EXPECT_EQ(failureOf(AuthApi::getDeviceList()).text, QStringLiteral("Exception: No internet connection"));
  // Covers all three calls at once, whatever path they would have used.
  EXPECT_TRUE(backend().requests().empty());
}

// --- registration check

TEST_F(AuthApiAccountTest, RegistrationCheckSendsTheNumberEncodedWithoutTokenAndLogsItsSteps) {
  // Signed in although the check needs no token: this shows that the token is held back even when
  // there is one.
  signIn();
  const QString userId = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  LogCapture log;
  // The number is written with country code and spaces, while the user was stored without them;
  // the backend still finds the user.
  const QJsonValue answer = awaitTask(AuthApi::checkRegisterMobile(QStringLiteral("+91 98765 00002")));

  // In this query + becomes %2B and a space %20. A bare + could be read as a space at the other
  // end.
  const QString url = base() + QStringLiteral("/api/auth/checkregitermobile?mobile=%2B91%2098765%2000002");
  EXPECT_EQ(AuthService::checkRegisterMobile(QStringLiteral("+91 98765 00002")), url);
  const fake::RecordedRequest request =
      sentOnce(QStringLiteral("/api/auth/checkregitermobile"), {"POST", "mobile=%2B91%2098765%2000002", false});
  // It is a POST, yet the number travels in the query and the body stays empty.
  EXPECT_TRUE(request.body.isEmpty());
  EXPECT_EQ(answer.toObject().value("data").toObject().value("userId").toString(), userId);
  EXPECT_TRUE(log.containsInOrder({"AuthApi: checkRegisterMobile called for phone: +91 98765 00002", "URL: " + url,
                                   "AuthApi: Response type: object",
                                   "AuthApi: Response: " + QString::fromUtf8(compact(answer))}));

  // A plain text answer is valid here and reaches the caller as text, logged as type "text"
  // instead of "object".
  backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"), Fault::answer(200, "registered"));
  // Drops the lines of the first call, so they can't satisfy the check on the second.
  log.clear();
  EXPECT_EQ(awaitTask(AuthApi::checkRegisterMobile(QStringLiteral("1&x=2"))), QJsonValue(QStringLiteral("registered")));
  // The path now has two requests, so the last one is taken. Encoding & and = keeps "1&x=2" a
  // single value instead of adding a parameter x.
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/checkregitermobile")).back().query, QStringLiteral("mobile=1%26x%3D2"));
  EXPECT_TRUE(log.containsInOrder({"AuthApi: Response type: text", "AuthApi: Response: registered"}));
}

// --- profiles and search

TEST_F(AuthApiAccountTest, UserProfileIsReadFromTheAnswersDataWhateverItsSuccess) {
  signIn();
  // A user other than the signed-in one, so that getting one's own profile back would be noticed.
  const QString userId = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  const GetUserProfile profile = awaitTask(AuthApi::getUserProfile(userId));
  EXPECT_EQ(profile.userId, userId);
  EXPECT_EQ(profile.firstName, QStringLiteral("Ravi"));
  // Checked before the planted answers below add more requests to the same path.
  sentOnce("/api/user/info/" + userId, {"GET", "", true});

  const QString path = "/api/user/info/" + userId;
  // A "success" of false doesn't matter as long as `data` is an object.
  backend().injectFault(path, Fault::answer(200, R"({"success":false,"data":{"firstName":"Kept"}})"));
  EXPECT_EQ(awaitTask(AuthApi::getUserProfile(userId)).firstName, QStringLiteral("Kept"));

  struct Case {
    QByteArray answer;
    QString failure;
  };
  // Three kinds of misfit: the answer is no object, `data` is missing or a list, or a field has
  // the wrong type. The last gets a text that names the field.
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
    // Unlike getProfile, this operation adds no log line of its own when it fails.
    EXPECT_FALSE(log.anyContains(QStringLiteral("getUserProfile error")));
  }
}

TEST_F(AuthApiAccountTest, UserIdIsOnePathSegmentWhateverItHolds) {
  signIn();
  // The ? is encoded, so it stays part of the id instead of starting a query, and the backend
  // looks for a user called "7?x=1".
  EXPECT_EQ(failureOf(AuthApi::getUserProfile(QStringLiteral("7?x=1"))).text,
            QStringLiteral(R"(Exception: {"message":"User not found","success":false})"));
  sentOnce(QStringLiteral("/api/user/info/7?x=1"), {"GET", "", true});
}

TEST_F(AuthApiAccountTest, AdvancedSearchEncodesItsQueryAndLogsTheAddress) {
  signIn();
  addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  LogCapture log;
  const QJsonValue answer = awaitTask(AuthApi::advancedSearch(QStringLiteral("+91 98765|0")));
  // Here a space becomes +, unlike the %20 of the registration check; a real + is still %2B, and |
  // is %7C.
  sentOnce(QStringLiteral("/api/user/search-advanced"), {"GET", "query=%2B91+98765%7C0&limit=20", true});
  // The address is the first line written, ahead of the pipeline's own; value(0) yields an empty
  // text if nothing was logged.
  EXPECT_EQ(log.lines().value(0), "Search URL: " + base() + "/api/user/search-advanced?query=%2B91+98765%7C0&limit=20");
  EXPECT_EQ(answer.toObject().value("message").toString(), QStringLiteral("No users found"));

  // A second request to the same path, hence placed after sentOnce has counted the first.
  const QJsonArray hits = awaitTask(AuthApi::advancedSearch(QStringLiteral("Ravi"))).toObject().value("data").toArray();
  ASSERT_EQ(hits.size(), 1);
  EXPECT_EQ(hits[0].toObject().value("firstName").toString(), QStringLiteral("Ravi"));
}

TEST_F(AuthApiAccountTest, PhoneSearchYieldsAtMostTheFirstUserFound) {
  signIn();
  const QString ravi = addUser(QStringLiteral("Ravi"), QStringLiteral("9876500002"));
  // Both numbers contain 98765000, so the search matches two users and has to yield the one added
  // first.
  addUser(QStringLiteral("Ravina"), QStringLiteral("9876500022"));
  LogCapture log;
  const QJsonObject found = awaitTask(AuthApi::searchUserByPhone(QStringLiteral("98765000")));
  // Asks for one hit, where advancedSearch asks for 20.
  sentOnce(QStringLiteral("/api/user/search-advanced"), {"GET", "query=98765000&limit=1", true});
  EXPECT_TRUE(found.value("success").toBool());
  EXPECT_EQ(found.value("message").toString(), QStringLiteral("Users found"));
  ASSERT_EQ(found.value("data").toArray().size(), 1);
  EXPECT_EQ(found.value("data").toArray()[0].toObject().value("userId").toString(), ravi);
  EXPECT_TRUE(log.anyContains(QStringLiteral("Phone search response: {\"data\":[{")));

  awaitTask(AuthApi::searchUserByPhone(QStringLiteral("1&x=2")));
  EXPECT_EQ(sentTo(QStringLiteral("/api/user/search-advanced")).back().query,
            QStringLiteral("query=1%26x%3D2&limit=1"));
}

TEST_F(AuthApiAccountTest, PhoneSearchTurnsEveryOtherAnswerAndEveryFailureIntoAResult) {
  signIn();
  struct Case {
    Fault fault;
    // The whole result as compact JSON. Its keys are in alphabetical order because QJsonObject
    // keeps them that way.
    const char* result;
  };
  // An object without a usable hit gives "User not found" or its own message, and "success" as the
  // text "true" doesn't count. Two hits are cut to the first even if the backend sends more than
  // asked for. A list, a plain text, an error status or a lost connection all give "Something went
  // wrong".
  const Case cases[] = {
      {Fault::answer(200, R"({"success":true,"data":[]})"),
       R"({"data":[],"message":"User not found","success":false})"},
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
    backend().injectFault(QStringLiteral("/api/user/search-advanced"), c.fault);
    // Comparing the whole text also rules out extra fields in the result.
    EXPECT_EQ(compact(awaitTask(AuthApi::searchUserByPhone(QStringLiteral("9876500002")))), bytesOf(c.result))
        << c.fault.body.toStdString();
  }
}

// --- profile picture

class ProfilePictureTest : public AuthApiAccountTest {
 protected:
  // The base set-up runs first; if the picture can't be created, the fatal check here keeps the
  // test's body from running.
  void SetUp() override {
    AuthApiAccountTest::SetUp();
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fake::solidPng(4, 4, Qt::red));
  }
  // A folder of each test's own: the programs of a test run share the system's temporary folder.
  QTemporaryDir folder;
  // Has to be declared after `folder`: members are initialised in the order of declaration, and
  // this one needs the folder's path.
  const QString picture = folder.filePath(QStringLiteral("tavelo_authacc_face.png"));
};

TEST_F(ProfilePictureTest, UploadSendsThePartFileWithTheTokenAndReadsTheWholeAnswer) {
  const QString userId = signIn();
  const ResponseModel<UplodProfileImage> result = awaitTask(AuthApi::uploaduserProfileImage(picture));
  const fake::RecordedRequest request = sentOnce(QStringLiteral("/api/user/upload-profile-image"), {"POST", "", true});
  // Takes the recorded body apart into its parts, so that the file's name and bytes can be checked
  // one by one.
  const fake::MultipartForm form = fake::MultipartForm::read(request);
  ASSERT_EQ(form.files.size(), 1u);
  EXPECT_EQ(form.files[0].name, QStringLiteral("file"));
  // Just the file's name is sent, without the folder it lies in.
  EXPECT_EQ(form.files[0].fileName, QStringLiteral("tavelo_authacc_face.png"));
  EXPECT_EQ(form.files[0].data, fake::solidPng(4, 4, Qt::red));

  EXPECT_TRUE(result.status);
  EXPECT_EQ(result.message, QStringLiteral("Profile image uploaded successfully"));
  // Both the data and the address inside it are optional, so both are checked before the lines
  // below read them.
  ASSERT_TRUE(result.data && result.data->mainImageUrl);
  // The backend keeps a path and answers with the absolute address built from it.
  EXPECT_EQ(result.data->mainImageUrl, state().absoluteUrl(state().users.find(userId)->profileImage));
  EXPECT_EQ(result.data->message, result.message);
}

TEST_F(ProfilePictureTest, UploadNeverRaisesAndTellsEveryOutcomeByStatusAndMessage) {
  signIn();
  struct Case {
    Fault fault;
    // Also decides whether the result has data: present on success, absent on failure.
    bool status;
    QString message;
    std::optional<QString> mainImageUrl;
  };
  // A missing message is filled in to suit the outcome, "Upload failed" or the success text. An
  // address of the wrong type turns a success into a failure, and a 401 or an answer that isn't
  // JSON ends up as a message too.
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
    // Without data there is no address to read, so such a result compares as having none.
    EXPECT_EQ(result.data ? result.data->mainImageUrl : std::nullopt, c.mainImageUrl);
  }

  // A file that can't be read is reported in the result like the other failures, with the path in
  // its message.
  const ResponseModel<UplodProfileImage> missing =
      awaitTask(AuthApi::uploaduserProfileImage(QStringLiteral("/nonexistent/face.png")));
  EXPECT_FALSE(missing.status);
  EXPECT_EQ(missing.message, QStringLiteral("Exception: cannot read /nonexistent/face.png"));
}

}  // namespace
