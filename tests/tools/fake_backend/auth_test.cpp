// Sign-in over the wire: registration check, one-time codes, code login,
// sign-up, code verification and token renewal.
#include <QJsonDocument>
#include <QSignalSpy>

#include "support/manual_clock.h"
#include "wire_test.h"

namespace {
using namespace std::chrono_literals;

// Each test sends requests to the fake backend's HTTPS endpoints and checks the replies, often
// together with the backend's own state. requestCode has a code issued for `me`, login trades a
// code for tokens, and renew trades a refresh token for a new pair. Order matters: a fixed code is
// set before it is requested, and the manual clock is in place before anything that expires is
// issued. The token held by https() is shared by later requests, so the last signIn or setToken
// decides who they come from.
class Auth : public WireTest {
 protected:
  // Names `me` whoever is signed in; only the channel varies. The reply does not carry the code,
  // so a test fixes it beforehand or reads it from state().codes.
  WireReply requestCode(const QString& channel = QStringLiteral("ALL")) {
    return https().post(QStringLiteral("/api/auth/generate-otp"),
                        QJsonObject{{"userId", me}, {"otpType", channel}, {"device", QJsonObject{}}});
  }

  // Identifies the user by mobile number, while requestCode uses the user id; both must lead to
  // the same user or the code will not match. The deviceId is what the session check later looks
  // for.
  WireReply login(const QString& code) {
    const QJsonObject device{{"deviceName", "PC"},
                             {"deviceType", "Desktop"},
                             {"deviceId", "machine-1"},
                             {"fcmToken", "fcm_not_available"},
                             {"ipAddress", "192.168.1.1"}};
    return https().post(QStringLiteral("/api/auth/login/otp"),
                        QJsonObject{{"username", "9876500001"}, {"otp", code}, {"device", device}});
  }

  // Sends the token in both the query and the body, because the endpoint answers 400 when the two
  // differ.
  WireReply renew(const QString& refreshToken, const QString& user) {
    return https().post(QStringLiteral("/api/auth/refresh-token?RefreshToken=") + refreshToken,
                        QJsonObject{{"RefreshToken", refreshToken}, {"userId", user}});
  }
};

// Decodes the middle of the three dot-separated parts without checking the signature. value(1)
// gives an empty array when there is no dot, so a malformed token ends as an empty object and the
// caller's comparisons fail instead of the test crashing.
QJsonObject jwtPayload(const QString& token) {
  const QByteArray part = token.toLatin1().split('.').value(1);
  return QJsonDocument::fromJson(QByteArray::fromBase64(part, QByteArray::Base64UrlEncoding)).object();
}

TEST_F(Auth, CodeLoginOpensASessionWhoseTokenIsAJwt) {
  // Time must not run on between issuing the token and the check of `exp`, which compares for
  // equality.
  ManualClock clock;
  backend().setFixedCode(QStringLiteral("123456"));
  // The spy records only what is emitted after its construction, so it has to exist before the
  // code is requested.
  QSignalSpy issued(&backend(), &fake::FakeBackend::codeIssued);

  const WireReply check = https().post(QStringLiteral("/api/auth/checkregitermobile?mobile=9876500001"));
  EXPECT_EQ(check.status, 200);
  EXPECT_TRUE(check.json().value("success").toBool());
  EXPECT_EQ(check.data().toObject().value("userId").toString(), me);

  const WireReply code = requestCode();
  EXPECT_TRUE(code.json().value("success").toBool());
  EXPECT_FALSE(code.body.contains("123456"));
  ASSERT_EQ(issued.size(), 1);
  EXPECT_EQ(issued[0][0].toString(), me);
  EXPECT_EQ(issued[0][1].toString(), QStringLiteral("9876500001"));
  EXPECT_EQ(issued[0][3].toString(), QStringLiteral("123456"));

  const QJsonObject answer = login(QStringLiteral("123456")).json();
  ASSERT_TRUE(answer.value("success").toBool());
  // The tokens and the user sit at the top level of this answer, not under `data`, hence json()
  // and not data().
  EXPECT_TRUE(answer.value("refreshToken").isString());
  EXPECT_TRUE(answer.value("sessionID").isString());
  EXPECT_EQ(answer.value("user").toObject().value("fullName").toString(), QStringLiteral("Asha Rao"));
  const QString accessToken = answer.value("accessToken").toString();
  EXPECT_EQ(accessToken.count(QLatin1Char('.')), 2);
  const QJsonObject payload = jwtPayload(accessToken);
  EXPECT_EQ(payload.value("sub").toString(), me);
  // nowMs() is in milliseconds and `exp` in whole seconds: at 1'800'000'000'500 the division gives
  // 1'800'000'000, and the default lifetime of an hour makes 1'800'003'600.
  EXPECT_EQ(payload.value("exp").toInteger(), state().nowMs() / 1000 + 3600);

  // login only returns the token; the client has to be given it before it can ask for the profile.
  https().setToken(accessToken);
  EXPECT_EQ(https().get(QStringLiteral("/api/user/getprofile")).data().toObject().value("userId").toString(), me);
  const auto sessions = state().sessions.activeSessionsOf(me);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions.front()->device.deviceId, QStringLiteral("machine-1"));
}

TEST_F(Auth, RegistrationCheckFindsNumbersWithTheCallingCodeAndNotStrangers) {
  // The stored number is found with +91 in front just as without it.
  EXPECT_EQ(https()
                .post(QStringLiteral("/api/auth/checkregitermobile?mobile=+919876500001"))
                .data()
                .toObject()
                .value("userId")
                .toString(),
            me);
  const WireReply stranger = https().post(QStringLiteral("/api/auth/checkregitermobile?mobile=9000000000"));
  // An unknown number is not an error: the check succeeds, and the absent userId is what says that
  // nobody has registered it.
  EXPECT_TRUE(stranger.json().value("success").toBool());
  EXPECT_FALSE(stranger.data().toObject().contains("userId"));
  EXPECT_EQ(https().post(QStringLiteral("/api/auth/checkregitermobile")).status, 400);
}

TEST_F(Auth, CodesAreGoodOnceForTenMinutesAndOnlyWhenRight) {
  ManualClock clock;
  backend().setFixedCode(QStringLiteral("111222"));
  requestCode();
  const WireReply wrong = login(QStringLiteral("999999"));
  EXPECT_EQ(wrong.status, 200);
  // The argument of toBool is the value used when the member is missing or no boolean, so passing
  // true makes an answer without `success` fail here.
  EXPECT_FALSE(wrong.json().value("success").toBool(true));
  EXPECT_FALSE(wrong.json().contains("accessToken"));
  EXPECT_EQ(wrong.json().value("message").toString(), QStringLiteral("Invalid OTP"));

  // The wrong guess above has not used up the code; the first right login does, so the same code
  // fails on the next line.
  EXPECT_TRUE(login(QStringLiteral("111222")).json().contains("accessToken"));
  EXPECT_FALSE(login(QStringLiteral("111222")).json().contains("accessToken"));

  // The earlier code is already spent, so a new one is needed for the refusal below to be about
  // age.
  requestCode();
  clock.advance(10min + 1s);
  EXPECT_FALSE(login(QStringLiteral("111222")).json().contains("accessToken"));
}

TEST_F(Auth, RandomCodesAreSixDigitsAndKeptForTests) {
  requestCode();
  const QString code = state().codes.lastIssued(me);
  EXPECT_EQ(code.size(), 6);
  EXPECT_TRUE(login(code).json().contains("accessToken"));
}

TEST_F(Auth, VerificationCodesCountOnlyForTheirChannelAndTheirUser) {
  // The address is put on the stored user before a code is requested for the EMAIL channel.
  state().users.find(me)->email = QStringLiteral("asha@example.com");
  signIn(me);
  backend().setFixedCode(QStringLiteral("424242"));
  requestCode(QStringLiteral("EMAIL"));
  const auto verify = [&](const QString& user, const QString& type) {
    return https().post(QStringLiteral("/api/auth/verify-otp"),
                        QJsonObject{{"UserId", user}, {"OtpCode", "424242"}, {"OtpType", type}});
  };
  // User 1 is not the one signed in, so this is refused by status, whereas a wrong channel gives
  // an answer with `success` false.
  EXPECT_EQ(verify(QStringLiteral("1"), QStringLiteral("Email")).status, 403);
  EXPECT_FALSE(verify(me, QStringLiteral("Mobile")).json().value("success").toBool(true));
  // The failed try for the other channel leaves the code usable. It was requested for "EMAIL" and
  // is verified as "Email", so the case of the channel name must not matter.
  EXPECT_TRUE(verify(me, QStringLiteral("Email")).json().value("success").toBool());
  EXPECT_TRUE(state().users.find(me)->emailVerified);
  EXPECT_FALSE(state().users.find(me)->phoneVerified);
}

TEST_F(Auth, SignUpRegistersOnceAndKeepsNoPasswordInClear) {
  // The blanks around the first name must be trimmed before storing, and a null birth date is
  // accepted.
  const QJsonObject body{{"FirstName", " Dev "},       {"LastName", "Shah"},       {"BirthDate", QJsonValue()},
                         {"Email", "dev@example.com"}, {"MobileNo", "9811122233"}, {"CountryCode", "+91"},
                         {"Password", "s3cret!"}};
  const WireReply created = https().post(QStringLiteral("/api/auth/signup"), body);
  ASSERT_TRUE(created.json().value("success").toBool());
  // `data` is the new user's id as a bare string, not an object.
  const QString id = created.data().toString();
  const fake::User* user = state().users.find(id);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->firstName, QStringLiteral("Dev"));
  EXPECT_FALSE(user->passwordHash.contains("s3cret!"));
  EXPECT_EQ(state().users.findByMobile(QStringLiteral("9811122233")), user);

  const WireReply again = https().post(QStringLiteral("/api/auth/signup"), body);
  EXPECT_EQ(again.status, 200);
  EXPECT_FALSE(again.json().value("success").toBool(true));

  QJsonObject badDate = body;
  // A number not yet registered keeps this apart from the repeated sign-up, which answers 200 with
  // `success` false; a date in the wrong format must give 400.
  badDate["MobileNo"] = "9811122234";
  badDate["BirthDate"] = "18-Apr-1992";
  EXPECT_EQ(https().post(QStringLiteral("/api/auth/signup"), badDate).status, 400);
}

TEST_F(Auth, RenewalReplacesBothTokensAndRefusesUnknownOrForeignOnes) {
  const fake::IssuedTokens tokens = signIn(me);

  // None of the refused attempts may spend the token, since the same one is renewed successfully
  // below.
  EXPECT_EQ(renew(tokens.refreshToken, priya).status, 403);
  EXPECT_EQ(renew(QStringLiteral("unknown"), me).status, 401);
  const WireReply mismatch = https().post(QStringLiteral("/api/auth/refresh-token?RefreshToken=a"),
                                          QJsonObject{{"RefreshToken", "b"}, {"userId", me}});
  EXPECT_EQ(mismatch.status, 400);

  const WireReply renewed = renew(tokens.refreshToken, me);
  ASSERT_EQ(renewed.status, 200);
  const QJsonObject data = renewed.data().toObject();
  EXPECT_NE(data.value("accessToken").toString(), tokens.accessToken);
  EXPECT_NE(data.value("refreshToken").toString(), tokens.refreshToken);
  // Renewal uses up the old refresh token, even for its rightful user.
  EXPECT_EQ(renew(tokens.refreshToken, me).status, 401);

  https().setToken(data.value("accessToken").toString());
  EXPECT_EQ(https().get(QStringLiteral("/api/user/getprofile")).status, 200);
  // Ending the sessions also ends their refresh tokens; the one tried next is fresh and has never
  // been used.
  state().sessions.endAllOf(me);
  EXPECT_EQ(renew(data.value("refreshToken").toString(), me).status, 401);
}

TEST_F(Auth, AccessTokensHoldUntilTheirExpirySecondHasPassed) {
  // Starting on a whole second makes the limit exact: the token expires at 1'800'000'060, is still
  // accepted at that second and refused at 1'800'000'061.
  ManualClock clock(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC));
  // Has to come before signIn, because the expiry is written into the token when it is issued.
  backend().setAccessTokenLifetime(60s);
  signIn(me);
  clock.advance(60s);
  EXPECT_EQ(https().get(QStringLiteral("/api/user/getprofile")).status, 200);
  clock.advance(1s);
  EXPECT_EQ(https().get(QStringLiteral("/api/user/getprofile")).status, 401);
}

TEST_F(Auth, EndpointsThatTakeATokenRefuseRequestsWithoutAGoodOne) {
  const fake::IssuedTokens tokens = signIn(me);
  // The explicit time lies one second before the backend's present, so this token has expired from
  // the start.
  const QString expired =
      state().signIn(me, {}, QDateTime::fromMSecsSinceEpoch(state().nowMs()).addSecs(-1)).accessToken;
  // A second backend has its own state, so a token it issued must mean nothing to the first one,
  // although the user is the same.
  fake::FakeBackend stranger;
  const QString foreign = stranger.state().signIn(me).accessToken;
  // Keeps header and payload and swaps the signature. left() drops the last dot too, so the
  // replacement brings its own.
  const QString tampered =
      tokens.accessToken.left(tokens.accessToken.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".c2lnbmF0dXJl");

  const std::vector<std::pair<QString, QString>> endpoints{{"GET", "/api/user/getprofile"},
                                                           {"GET", "/api/home/chats"},
                                                           {"GET", "/api/chat/messages/1?limit=1"},
                                                           {"POST", "/api/message/send-text"},
                                                           {"POST", "/api/group/create"},
                                                           {"GET", "/api/device/list"},
                                                           {"POST", "/api/device/logout-all"},
                                                           {"GET", "/api/account/getsavedaccounts"},
                                                           {"POST", "/api/message/send-file"},
                                                           {"POST", "/api/user/upload-profile-image"},
                                                           {"POST", "/api/message/update-groupmessage/1"},
                                                           {"POST", "/api/auth/verify-otp"}};
  for (const QString& token : {QString(), QStringLiteral("garbage"), expired, foreign, tampered}) {
    https().setToken(token);
    for (const auto& [method, path] : endpoints) {
      // The posts carry no body, so a 401 also shows that the token is checked before the content;
      // otherwise some endpoints could answer 400.
      const WireReply reply = method == QLatin1String("GET") ? https().get(path) : https().post(path);
      EXPECT_EQ(reply.status, 401) << method.toStdString() << " " << path.toStdString();
    }
  }
  // This token is still unexpired and correctly signed; ending its session alone must be enough to
  // have it refused.
  https().setToken(tokens.accessToken);
  state().sessions.end(tokens.sessionId);
  EXPECT_EQ(https().get(QStringLiteral("/api/user/getprofile")).status, 401);
}
}  // namespace
