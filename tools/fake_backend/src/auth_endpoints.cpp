// Registration check, one-time codes, code login, sign-up and token renewal.
#include <QRegularExpression>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"

namespace fake {
namespace {
// Each field is optional, so an empty device object passes. A code request may leave out the
// device altogether, a code login may not.
const Schema kDeviceDescriptor{optional({"deviceId", Kind::Text}),    optional({"deviceName", Kind::Text}),
                               optional({"deviceModel", Kind::Text}), optional({"deviceType", Kind::Text}),
                               optional({"ipAddress", Kind::Text}),   optional({"fcmToken", Kind::Text})};

// The comparison is case-sensitive: these upper-case names belong to code requests, while
// verifyCode() expects "Email" or "Mobile".
const QStringList kCodeChannels{QStringLiteral("ALL"), QStringLiteral("MOBILE"), QStringLiteral("EMAIL")};

// The order must match the fields of DeviceInfo, where the type precedes the model, unlike in the
// schema above. As all are strings, a swap would compile unnoticed. Missing fields become empty
// strings.
DeviceInfo deviceInfoFrom(const QJsonObject& device) {
  return {device.value("deviceId").toString(),   device.value("deviceName").toString(),
          device.value("deviceType").toString(), device.value("deviceModel").toString(),
          device.value("ipAddress").toString(),  device.value("fcmToken").toString()};
}

// An unregistered number is a successful answer with null data, not an error, so clients have to
// look at the data. The number is read from the query even though the route is a POST.
Reply checkRegisteredMobile(Call& call) {
  const User* user = call.state.users.findByMobile(requiredQuery(call.request, QStringLiteral("mobile")));
  if (!user) return Reply::json(succeeded(QStringLiteral("Mobile number is not registered"), QJsonValue()));
  return Reply::json(succeeded(QStringLiteral("Mobile number is registered"),
                               QJsonObject{{"userId", user->id},
                                           {"firstName", user->firstName},
                                           {"lastName", user->lastName},
                                           {"mobileNo", user->mobileNo},
                                           {"countryCode", user->countryCode},
                                           {"profileImage", textOrNull(user->profileImage)},
                                           {"profileThumbnail", textOrNull(user->profileThumbnail)}}));
}

// Issues a code for a user who need not be signed in. The answer confirms the sending but never
// carries the code.
Reply generateCode(Call& call) {
  static const Schema schema{{"userId", Kind::Text},
                             optional({"phoneNumber", Kind::Text}),
                             {"otpType", Kind::Text},
                             optional(object("device", kDeviceDescriptor))};
  const QJsonObject body = jsonBody(call.request, schema);
  const QString channel = body.value("otpType").toString();
  if (!kCodeChannels.contains(channel)) badRequest(QStringLiteral("\"otpType\" must be ALL, MOBILE or EMAIL"));
  const User* user = call.state.users.find(body.value("userId").toString());
  if (!user) refuse(404, QStringLiteral("User not found"));
  // Compares addresses, not contents: both lookups must point at the same stored user. A number
  // nobody has gives null, which also differs from `user` and is refused.
  if (body.contains("phoneNumber") && call.state.users.findByMobile(body.value("phoneNumber").toString()) != user)
    badRequest(QStringLiteral("\"phoneNumber\" is not the user's number"));
  // Only EMAIL demands an address; ALL goes ahead without one.
  if (channel == QLatin1String("EMAIL") && user->email.isEmpty())
    badRequest(QStringLiteral("The user has no e-mail address"));
  call.state.codes.issue(user->id, channel, call.state.nowMs());
  return Reply::json(succeeded(QStringLiteral("OTP sent successfully"), QJsonValue()));
}

// Marks the caller's e-mail address or phone as verified once a matching code is given. The flag
// is set on the user that call.caller points to.
Reply verifyCode(Call& call) {
  static const Schema schema{{"UserId", Kind::Text}, {"OtpCode", Kind::Text}, {"OtpType", Kind::Text}};
  const QJsonObject body = jsonBody(call.request, schema);
  const QString type = body.value("OtpType").toString();
  if (type != QLatin1String("Email") && type != QLatin1String("Mobile"))
    badRequest(QStringLiteral("\"OtpType\" must be Email or Mobile"));
  // The body names a user as well as the token does; both must agree, so nobody can verify a
  // contact for someone else.
  if (body.value("UserId").toString() != call.caller->id) refuse(403, QStringLiteral("Not your account"));
  const bool email = type == QLatin1String("Email");
  // A code issued for ALL serves either type. One issued for MOBILE does not verify an e-mail
  // address, since "Email" looks only at ALL and EMAIL.
  const QStringList channels{QStringLiteral("ALL"), email ? QStringLiteral("EMAIL") : QStringLiteral("MOBILE")};
  if (!call.state.codes.consume(call.caller->id, channels, body.value("OtpCode").toString(), call.state.nowMs()))
    return declined(QStringLiteral("Invalid or expired OTP"));
  (email ? call.caller->emailVerified : call.caller->phoneVerified) = true;
  return Reply::json(succeeded(QStringLiteral("OTP verified successfully"), QJsonValue()));
}

// The "username" is the mobile number. An unknown number and a wrong code are both answered
// through declined(), unlike the 404 that generateCode() gives for an unknown user.
Reply loginWithCode(Call& call) {
  static const Schema schema{{"username", Kind::Text}, {"otp", Kind::Text}, object("device", kDeviceDescriptor)};
  const QJsonObject body = jsonBody(call.request, schema);
  const User* user = call.state.users.findByMobile(body.value("username").toString());
  if (!user) return declined(QStringLiteral("User not found"));
  // EMAIL is left out, so a code sent only by e-mail does not log in. The session is opened only
  // after this check has passed.
  if (!call.state.codes.consume(user->id, {QStringLiteral("ALL"), QStringLiteral("MOBILE")},
                                body.value("otp").toString(), call.state.nowMs()))
    return declined(QStringLiteral("Invalid OTP"));
  const IssuedTokens tokens = call.state.signIn(user->id, deviceInfoFrom(body.value("device").toObject()));
  // Built by hand rather than with succeeded(): the tokens and ids stand at the top level of the
  // answer, beside "success" and "message".
  return Reply::json({{"success", true},
                      {"message", "Login successful"},
                      {"accessToken", tokens.accessToken},
                      {"refreshToken", tokens.refreshToken},
                      {"sessionID", tokens.sessionId},
                      {"userId", user->id},
                      {"user", QJsonObject{{"userId", user->id},
                                           {"fullName", user->fullName()},
                                           {"firstName", user->firstName},
                                           {"lastName", user->lastName},
                                           {"mobileNo", user->mobileNo},
                                           {"profileImage", textOrNull(user->profileImage)}}}});
}

// Validates the whole form before storing anything. Malformed input ends in badRequest(), whereas
// a number that is already taken is a well-formed request and is declined.
Reply signUp(Call& call) {
  static const Schema schema{{"FirstName", Kind::Text}, {"LastName", Kind::Text}, nullable({"BirthDate", Kind::Text}),
                             {"Email", Kind::Text},     {"MobileNo", Kind::Text}, {"CountryCode", Kind::Text},
                             {"Password", Kind::Text}};
  // "$" would also match before a final line break, but the number is trimmed before it is tested.
  static const QRegularExpression mobilePattern(QStringLiteral("^[0-9]{10}$"));
  const QJsonObject body = jsonBody(call.request, schema);
  User user;
  user.firstName = body.value("FirstName").toString().trimmed();
  user.lastName = body.value("LastName").toString().trimmed();
  // A null or empty birth date gives an empty string, which skips the date check below.
  user.birthDate = body.value("BirthDate").toString();
  user.email = body.value("Email").toString().trimmed();
  user.mobileNo = body.value("MobileNo").toString().trimmed();
  user.countryCode = body.value("CountryCode").toString();
  // Not trimmed, unlike the names: spaces count as part of the password, so one made of spaces
  // alone is accepted.
  const QString password = body.value("Password").toString();
  if (user.firstName.isEmpty()) badRequest(QStringLiteral("\"FirstName\" is required"));
  if (!mobilePattern.match(user.mobileNo).hasMatch()) badRequest(QStringLiteral("\"MobileNo\" must be ten digits"));
  // Rejects dates that do not exist as well as wrong formats: "2023-02-30" has the right shape but
  // is invalid.
  if (!user.birthDate.isEmpty() && !QDate::fromString(user.birthDate, QStringLiteral("yyyy-MM-dd")).isValid())
    badRequest(QStringLiteral("\"BirthDate\" must be yyyy-MM-dd"));
  if (!user.email.isEmpty() && !user.email.contains(QLatin1Char('@')))
    badRequest(QStringLiteral("\"Email\" is not an e-mail address"));
  if (password.isEmpty()) badRequest(QStringLiteral("\"Password\" is required"));
  // Code login and the registration check find users by this number alone, so two users must not
  // share it.
  if (call.state.users.findByMobile(user.mobileNo))
    return declined(QStringLiteral("Mobile number is already registered"));
  // Has to happen before the user is moved into the directory. Afterwards `user` is spent, and the
  // answer takes the id from the stored entry.
  UserDirectory::setPassword(user, password);
  const User& stored = call.state.users.add(std::move(user));
  return Reply::json(succeeded(QStringLiteral("User registered successfully"), stored.id));
}

// Trades a refresh token for new tokens. The route is open, so a client whose access token has
// expired can still use it; the refresh token and the user id stand in for the login.
Reply renewTokens(Call& call) {
  static const Schema schema{{"RefreshToken", Kind::Text}, {"userId", Kind::Text}};
  const QString inQuery = requiredQuery(call.request, QStringLiteral("RefreshToken"));
  const QJsonObject body = jsonBody(call.request, schema);
  // The token is sent twice, and both copies must be equal, so that it does not matter which one
  // is used below.
  if (body.value("RefreshToken").toString() != inQuery)
    badRequest(QStringLiteral("The refresh token of the query and of the body differ"));
  // The current time is passed in milliseconds but the expiry in seconds, as in
  // BackendState::signIn().
  const Renewal renewal = call.state.sessions.renew(inQuery, body.value("userId").toString(), call.state.nowMs(),
                                                    call.state.accessTokenExpiry());
  // Both failures must be ruled out before the tokens are read. An unknown token gives 401, a
  // known one with the wrong user id 403.
  if (renewal.outcome == RenewalOutcome::UnknownToken) refuse(401, QStringLiteral("Invalid refresh token"));
  if (renewal.outcome == RenewalOutcome::OtherUser)
    refuse(403, QStringLiteral("The refresh token belongs to another user"));
  return Reply::json(succeeded(
      QStringLiteral("Token refreshed successfully"),
      QJsonObject{{"accessToken", renewal.tokens.accessToken}, {"refreshToken", renewal.tokens.refreshToken}}));
}
}  // namespace

// Only verify-otp needs a bearer token, because its handler reads call.caller. The others serve
// clients that are not signed in and find the user from the request itself.
void addAuthEndpoints(Router& router) {
  const QString post = QStringLiteral("POST");
  router.add(post, QStringLiteral("/api/auth/checkregitermobile"), Access::Open, checkRegisteredMobile);
  router.add(post, QStringLiteral("/api/auth/generate-otp"), Access::Open, generateCode);
  router.add(post, QStringLiteral("/api/auth/verify-otp"), Access::Bearer, verifyCode);
  router.add(post, QStringLiteral("/api/auth/login/otp"), Access::Open, loginWithCode);
  router.add(post, QStringLiteral("/api/auth/signup"), Access::Open, signUp);
  router.add(post, QStringLiteral("/api/auth/refresh-token"), Access::Open, renewTokens);
}

}  // namespace fake
