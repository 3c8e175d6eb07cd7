// The sign-in, profile and search, device and saved-account operations.
#include <cmath>

#include <QJsonArray>

#include "api/answer_reading.h"
#include "api/api_client.h"
#include "api/auth_api.h"
#include "api/json_answer.h"
#include "config/app_config.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "records/json_fields.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/log_redaction.h"
#include "support/url_encoding.h"

namespace {

// Turns each account operation into one HTTP request under the backend base URL and shapes the
// answer for the caller. Failures leave in one of three ways. Operations built on callLogged log
// them and raise them again, the phone search, the image upload and the device logouts turn them
// into a result object, and deviceLoginLogout only logs them. signup, getUserProfile and the
// device list let them through without a log line of their own. Both device list readings share
// fetchDevices, which also marks the current device by the ids held in the preferences.
constexpr bool kWithToken = true;
constexpr bool kWithoutToken = false;

// Plain joining: the path brings its own leading slash, and a value placed in it must be escaped
// beforehand.
QString endpoint(const QString& path) { return config::backendBaseUrl() + path; }

// Sends through the pipeline; a failure is logged under the operation's name
// with the secrets it was sent masked, and raised again unchanged.
QCoro::Task<QJsonValue> callLogged(QString operation, QString method, QString url, bool useToken,
                                   std::optional<OrderedJson> body = std::nullopt) {
  // Copied before the body is moved into the call below, because the handler still needs the sent
  // values to mask them. Without a body a default OrderedJson takes its place.
  const OrderedJson sent = body.value_or(OrderedJson());
  try {
    // The await has to stay inside the try block. Handing the task on without awaiting it would
    // let its failure surface outside this handler, unlogged.
    co_return co_await ApiClient::callApi(std::move(method), std::move(url), useToken, std::move(body));
  } catch (...) {
    logLine(operation + QStringLiteral(" error: ") + withSentSecretsMasked(currentFailureText(), sent));
    throw;
  }
}

// The member's value, or `fallback` when the answer has none (absent or null).
QJsonValue memberOr(const QJsonObject& answer, const char* key, const QJsonValue& fallback) {
  // Only the presence of a value is tested, not the value itself, so a member holding false is
  // returned as false and not replaced by the fallback.
  const std::optional<QJsonValue> value = json_fields::ObjectReader(answer).present(key);
  return value ? *value : fallback;
}

// A window size as the whole logical pixels the device record carries. A size
// no window has (not finite, or too large for an integer) is sent as 0 rather
// than converted with undefined behaviour.
QString wholePixels(double size) {
  // Below 2^53 (about 9e15), so whole values in this range are exact in a double, and far inside
  // the range of qint64.
  constexpr double kLargest = 1e15;
  const bool representable = std::isfinite(size) && std::fabs(size) < kLargest;
  // Cuts toward zero and does not round: 411.9 gives "411" and -3.9 gives "-3". 1e15 itself fails
  // the strict comparison above and gives "0".
  return QString::number(representable ? static_cast<qint64>(std::trunc(size)) : 0);
}

// All outcomes of the phone search carry the same three members, so a reader need not test which
// are there. The message is a JSON value because the service's own is passed on in whatever kind
// it came.
QJsonObject phoneSearchResult(bool success, const QJsonArray& data, const QJsonValue& message) {
  return {{QStringLiteral("success"), success}, {QStringLiteral("data"), data}, {QStringLiteral("message"), message}};
}

// Serves both a failed request and an answer that is no object; the result does not tell the two
// apart.
QJsonObject phoneSearchFailed() { return phoneSearchResult(false, {}, QStringLiteral("Something went wrong")); }

// At most the first user found.
QJsonObject phoneSearchResultOf(const QJsonValue& answer) {
  // Without this test toObject() would make an empty object of a list or a text, and the search
  // would report "User not found" for an answer it could not read.
  if (!answer.isObject()) return phoneSearchFailed();
  const QJsonObject object = answer.toObject();
  // toArray() gives an empty array for a member that is missing or no list, so both count as no
  // user found.
  const QJsonArray users = object.value(QLatin1String("data")).toArray();
  // Success needs both a successful answer and a user. A successful answer with "data": [] goes on
  // to the last return and yields success false, with the service's message if it has one.
  if (answer_reading::succeeded(answer) && !users.isEmpty())
    return phoneSearchResult(true, QJsonArray{users.first()},
                             memberOr(object, "message", QStringLiteral("User found")));
  return phoneSearchResult(false, {}, memberOr(object, "message", QStringLiteral("User not found")));
}

// The texts of one device logout when the service says nothing of its own.
struct LogoutWords {
  // Used when "success" is true or when the answer is no object.
  QString done;
  // Used for any other "success", including one that is absent or null.
  QString refused;
};

// What the two device logouts yield for an answer. A 2xx answer that is no
// JSON object means the service took the request. An object tells by its
// "success"; one that refuses without a message of its own gets a refusal's
// words, never the words of a logout done.
QJsonObject logoutResult(const QJsonValue& answer, const LogoutWords& words) {
  if (!answer.isObject()) return {{QStringLiteral("success"), true}, {QStringLiteral("message"), words.done}};
  const QJsonObject object = answer.toObject();
  // An object that does not mention success counts as a refusal: {} yields success false with the
  // refusal's words.
  const QJsonValue success = memberOr(object, "success", false);
  // Only the JSON value true selects the words of a logout done. A number 1 or a text "true" gets
  // the refusal's words, though the value itself is still passed on unchanged below.
  const QString fallback = success == QJsonValue(true) ? words.done : words.refused;
  return {{QStringLiteral("success"), success}, {QStringLiteral("message"), memberOr(object, "message", fallback)}};
}

// The parameters are taken by value because both callers pass temporaries, which would be gone
// once the coroutine is suspended if they were held by reference.
QCoro::Task<QJsonObject> logoutRequest(QString path, std::optional<OrderedJson> body, LogoutWords words) {
  try {
    const QJsonValue answer =
        co_await ApiClient::callApi(http_method::post, endpoint(path), kWithToken, std::move(body));
    co_return logoutResult(answer, words);
  } catch (...) {
    // A failed request becomes an ordinary refusal, so callers look at "success" and need no
    // handler. The text is that of the failure, not one of the LogoutWords.
    co_return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), currentFailureText()}};
  }
}

// Decides only what a refused or listless answer means: Lenient reads it as no devices, Strict
// raises. A failed request or an entry that is no object raises under both.
enum class DeviceAnswer { Lenient, Strict };

// Refusals yield an empty list here, so a caller that must notice them has to run
// requireDeviceList first.
QList<DeviceModel> devicesOf(const QJsonValue& answer) {
  if (!answer_reading::succeeded(answer)) return {};
  const QJsonValue data = answer.toObject().value(QLatin1String("data"));
  // A single device may come as a bare object instead of a list of one.
  if (data.isObject()) return {DeviceModel::fromJson(data.toObject())};
  QList<DeviceModel> devices;
  for (const QJsonValue& element : data.toArray()) {
    // One entry of the wrong kind fails the whole reading. toObject() would otherwise turn it into
    // an empty object and add a blank device to the list.
    if (!element.isObject())
      throw JsonTypeError(QStringLiteral("a device must be an object, not ") + jsonKindName(element));
    devices.append(DeviceModel::fromJson(element.toObject()));
  }
  return devices;
}

// The device list's answer names every session's device and push token, so
// only its outline is logged.
QString outlineOfDeviceAnswer(const QJsonValue& answer) {
  if (!answer.isObject()) return jsonKindName(answer);
  const QJsonValue data = answer.toObject().value(QLatin1String("data"));
  // Three devices in a successful answer are logged as "success true, data 3 entries".
  return QStringLiteral("success %1, data %2")
      .arg(answer_reading::succeeded(answer) ? QStringLiteral("true") : QStringLiteral("not true"),
           data.isArray() ? QString::number(data.toArray().size()) + QStringLiteral(" entries") : jsonKindName(data));
}

std::optional<QString> storedText(const QString& key) {
  // With no preferences set up the caller gets no value, the same as for an id that is not known,
  // and the null pointer is not followed.
  if (!preferences) return std::nullopt;
  return preferences->getString(key);
}

// Throws when the answer names no list of devices (see AuthApi::loadDeviceList).
void requireDeviceList(const QJsonValue& answer) {
  const QString fallback = QStringLiteral("Failed to load devices");
  if (!answer.isObject()) throw MessageException(fallback);
  // The service's own message is used only for a stated refusal; the shape errors before and after
  // it get the fixed text.
  if (!answer_reading::succeeded(answer)) throw MessageException(answer_reading::messageOr(answer, fallback));
  const QJsonValue data = answer.toObject().value(QLatin1String("data"));
  // A bare object passes because devicesOf reads it as one device. An empty list passes too:
  // having no devices is an answer, not a failure.
  if (!data.isArray() && !data.isObject()) throw MessageException(fallback);
}

QCoro::Task<QList<DeviceModel>> fetchDevices(DeviceAnswer reading) {
  logLine(QStringLiteral("AuthApi: Fetching device list"));
  const QJsonValue answer =
      co_await ApiClient::callApi(http_method::get, endpoint(QStringLiteral("/api/device/list")), kWithToken);
  // Logged before the strict check, so that a refused answer also leaves its outline behind.
  logLine(QStringLiteral("Device list response: ") + outlineOfDeviceAnswer(answer));
  // Has to come before devicesOf, which would turn the refusal into an empty list.
  if (reading == DeviceAnswer::Strict) requireDeviceList(answer);
  QList<DeviceModel> devices = devicesOf(answer);
  // Read after the await, so the comparison uses the ids stored when the answer arrives, not those
  // at the time of the request.
  const std::optional<QString> sessionId = storedText(preference_keys::sessionId);
  const std::optional<QString> deviceId = storedText(preference_keys::deviceId);
  // With neither id known, each device keeps the mark DeviceModel::fromJson gave it. With at least
  // one known, the loop overwrites the mark of each device.
  if (!sessionId && !deviceId) co_return devices;
  // One matching id is enough: with session "s1" stored, a device of session "s1" is marked even
  // if its device id differs. Several entries can be marked when they share the stored device id.
  for (DeviceModel& device : devices)
    device.isCurrentDevice =
        (sessionId && device.sessionId == *sessionId) || (deviceId && device.deviceId == *deviceId);
  co_return devices;
}

}  // namespace

QString AuthService::checkRegisterMobile(const QString& mobile) {
  // Escaped so that a character such as & in the number cannot end the parameter.
  return endpoint(QStringLiteral("/api/auth/checkregitermobile?mobile=")) + url_encoding::component(mobile);
}

// --- sign-in

QCoro::Task<QJsonValue> AuthApi::checkRegisterMobile(QString mobile) {
  const QString url = AuthService::checkRegisterMobile(mobile);
  logLine(QStringLiteral("AuthApi: checkRegisterMobile called for phone: ") + mobile);
  logLine(QStringLiteral("URL: ") + url);
  // A POST without a body: the number travels in the query. The answer is awaited here, and not
  // just handed on, because it is logged before it is returned.
  const QJsonValue answer =
      co_await callLogged(QStringLiteral("checkRegisterMobile"), http_method::post, url, kWithoutToken);
  logLine(QStringLiteral("AuthApi: Response type: ") + jsonKindName(answer));
  logLine(QStringLiteral("AuthApi: Response: ") + redactedForLog(answer));
  co_return answer;
}

// Not a coroutine itself: it returns callLogged's task. The arguments are moved into that task's
// own parameters, so they live as long as it runs.
QCoro::Task<QJsonValue> AuthApi::generateOtp(OrderedJson body) {
  return callLogged(QStringLiteral("generateOtp"), http_method::post,
                    endpoint(QStringLiteral("/api/auth/generate-otp")), kWithoutToken, std::move(body));
}

// Asks for the token, unlike the code request above and the sign-in below.
QCoro::Task<QJsonValue> AuthApi::verifyOtp(OrderedJson body) {
  return callLogged(QStringLiteral("verifyOtp"), http_method::post, endpoint(QStringLiteral("/api/auth/verify-otp")),
                    kWithToken, std::move(body));
}

QCoro::Task<QJsonValue> AuthApi::loginWithOtp(OrderedJson body) {
  return callLogged(QStringLiteral("loginWithOtp"), http_method::post, endpoint(QStringLiteral("/api/auth/login/otp")),
                    kWithoutToken, std::move(body));
}

// Goes straight to the pipeline, so a failure reaches the caller without callLogged's log line.
QCoro::Task<QJsonValue> AuthApi::signup(OrderedJson body) {
  return ApiClient::callApi(http_method::post, endpoint(QStringLiteral("/api/auth/signup")), kWithoutToken,
                            std::move(body));
}

// --- profiles and search

QCoro::Task<QJsonValue> AuthApi::getProfile() {
  return callLogged(QStringLiteral("getProfile"), http_method::get, endpoint(QStringLiteral("/api/user/getprofile")),
                    kWithToken);
}

QCoro::Task<GetUserProfile> AuthApi::getUserProfile(QString userId) {
  // The id is one path segment; escaping keeps a slash in it from adding another.
  const QJsonValue answer = co_await ApiClient::callApi(
      http_method::get, endpoint(QStringLiteral("/api/user/info/")) + url_encoding::component(userId), kWithToken);
  // toObject() gives an empty object for any other kind, so a text, a list and a missing "data"
  // all end in the same exception below. The "success" member is not consulted.
  const QJsonValue data = answer.toObject().value(QLatin1String("data"));
  if (!data.isObject()) throw MessageException(QStringLiteral("Invalid user profile response"));
  co_return GetUserProfile::fromJson(data.toObject());
}

QCoro::Task<QJsonValue> AuthApi::updateProfile(OrderedJson body) {
  return callLogged(QStringLiteral("updateProfile"), http_method::post,
                    endpoint(QStringLiteral("/api/user/updateprofile")), kWithToken, std::move(body));
}

// Does not raise for a failed upload: the outcome is in status and message, and data is filled
// only on success.
QCoro::Task<ResponseModel<UplodProfileImage>> AuthApi::uploaduserProfileImage(QString filePath) {
  ResponseModel<UplodProfileImage> result;
  const ApiClient::Fields files{{QStringLiteral("file"), filePath}};
  const QString url = endpoint(QStringLiteral("/api/user/upload-profile-image"));
  try {
    const QJsonValue answer = co_await ApiClient::callMultipartApi(files, url);
    if (!answer.isObject()) {
      result.message = QStringLiteral("Invalid response format");
      co_return result;
    }
    const QJsonObject object = answer.toObject();
    const std::optional<QString> message = json_fields::ObjectReader(object).text("message");
    if (answer_reading::succeeded(answer)) {
      result.status = true;
      result.message = message.value_or(QStringLiteral("Profile image uploaded successfully"));
      // Reads the whole answer, not a "data" member as getUserProfile does.
      result.data = UplodProfileImage::fromJson(object);
    } else {
      result.message = message.value_or(QStringLiteral("Upload failed"));
    }
  } catch (...) {
    // Needed because status is set before the image record is read. If that reading throws, the
    // result would otherwise report success along with a failure's text.
    result = {};
    result.message = currentFailureText();
  }
  co_return result;
}

QCoro::Task<QJsonValue> AuthApi::advancedSearch(QString query) {
  // The limit is fixed at 20 users, and formQuery joins the parameters.
  const QString url =
      endpoint(QStringLiteral("/api/user/search-advanced?")) +
      url_encoding::formQuery({{QStringLiteral("query"), query}, {QStringLiteral("limit"), QStringLiteral("20")}});
  logLine(QStringLiteral("Search URL: ") + url);
  return callLogged(QStringLiteral("advancedSearch"), http_method::get, url, kWithToken);
}

QCoro::Task<QJsonObject> AuthApi::searchUserByPhone(QString phone) {
  const QString url = endpoint(QStringLiteral("/api/user/search-advanced?query=")) + url_encoding::component(phone) +
                      QStringLiteral("&limit=1");
  try {
    const QJsonValue answer = co_await ApiClient::callApi(http_method::get, url, kWithToken);
    logLine(QStringLiteral("Phone search response: ") + redactedForLog(answer));
    co_return phoneSearchResultOf(answer);
  } catch (...) {
    // Any failure, including one while reading the answer, yields the general text; its cause is
    // not passed on.
    co_return phoneSearchFailed();
  }
}

// --- devices

QCoro::Task<> AuthApi::deviceLoginLogout(QString deviceId, QString deviceType, int requestType, double height,
                                         double width) {
  // The query names the width first while the parameters take the height first. Both are doubles,
  // so the compiler does not notice swapped arguments.
  const QString url = endpoint(QStringLiteral("/api/data/DeviceLoginLogout?")) +
                      url_encoding::formQuery({
                          {QStringLiteral("RequestType"), QString::number(requestType)},
                          {QStringLiteral("DeviceClientID"), deviceId},
                          {QStringLiteral("DeviceType"), deviceType},
                          {QStringLiteral("DeviceWidth"), wholePixels(width)},
                          {QStringLiteral("DeviceHeight"), wholePixels(height)},
                      });
  // Best effort: a failure ends in the log, so the caller goes on and cannot tell from the task
  // whether the service was reached.
  try {
    logLine(QStringLiteral("DeviceLoginLogout API Call: ") + url);
    const QJsonValue answer = co_await ApiClient::callApi(http_method::get, url, kWithoutToken);
    logLine(QStringLiteral("DeviceLoginLogout Response: ") + redactedForLog(answer));
  } catch (...) {
    logLine(QStringLiteral("DeviceLoginLogout Error: ") + currentFailureText());
  }
}

// An empty list may mean no devices or a refusal; only a failed request or a malformed entry
// raises.
QCoro::Task<QList<DeviceModel>> AuthApi::getDeviceList() { return fetchDevices(DeviceAnswer::Lenient); }

// Lets the caller tell an empty list from one that could not be loaded.
QCoro::Task<QList<DeviceModel>> AuthApi::loadDeviceList() { return fetchDevices(DeviceAnswer::Strict); }

QCoro::Task<QJsonObject> AuthApi::logoutFromDevice(DeviceModel device) {
  // Repeats the identifying members of the listed device. isCurrentDevice is left out, being a
  // mark set on this side by fetchDevices.
  OrderedJson body = OrderedJson::object()
                         .add(QStringLiteral("sessionId"), device.sessionId)
                         .add(QStringLiteral("deviceId"), device.deviceId)
                         .add(QStringLiteral("fcmToken"), device.fcmToken)
                         .add(QStringLiteral("ipAddress"), device.ipAddress)
                         .add(QStringLiteral("deviceName"), device.deviceName)
                         .add(QStringLiteral("deviceType"), device.deviceType)
                         .add(QStringLiteral("isActive"), device.isActive);
  return logoutRequest(QStringLiteral("/api/device/logout"), std::move(body),
                       {QStringLiteral("Logged out successfully"), QStringLiteral("Could not log out this device")});
}

QCoro::Task<QJsonObject> AuthApi::logoutFromAllDevices() {
  // No body and no id: the request itself carries only the token to say whose devices are meant.
  return logoutRequest(
      QStringLiteral("/api/device/logout-all"), std::nullopt,
      {QStringLiteral("Logged out from all devices"), QStringLiteral("Could not log out from all devices")});
}

// Read afresh at each call, from the same key fetchDevices compares with.
std::optional<QString> AuthApi::getCurrentDeviceId() { return storedText(preference_keys::deviceId); }

std::optional<QString> AuthApi::getCurrentSessionId() { return storedText(preference_keys::sessionId); }

// --- saved accounts of other applications

QCoro::Task<QJsonValue> AuthApi::getSavedAccounts() {
  return callLogged(QStringLiteral("getSavedAccounts"), http_method::get,
                    endpoint(QStringLiteral("/api/account/getsavedaccounts")), kWithToken);
}

QCoro::Task<QJsonValue> AuthApi::getApplications() {
  return callLogged(QStringLiteral("getApplications"), http_method::get,
                    endpoint(QStringLiteral("/api/account/getapplications")), kWithToken);
}

// A body built by SaveAccountRequest holds a password, so this must stay on callLogged, which
// masks sent secrets in the failure text.
QCoro::Task<QJsonValue> AuthApi::saveAccount(OrderedJson body) {
  return callLogged(QStringLiteral("saveAccount"), http_method::post,
                    endpoint(QStringLiteral("/api/account/save-account")), kWithToken, std::move(body));
}

// The id is part of the path and there is no body. Decimal digits need no escaping.
QCoro::Task<QJsonValue> AuthApi::removeAccount(qint64 savedAccountId) {
  return callLogged(QStringLiteral("removeAccount"), http_method::post,
                    endpoint(QStringLiteral("/api/account/remove-account/")) + QString::number(savedAccountId),
                    kWithToken);
}

// Only returns the answer. Nothing is stored here, so acting on the switch is up to the caller.
QCoro::Task<QJsonValue> AuthApi::switchAccount(qint64 savedAccountId) {
  return callLogged(QStringLiteral("switchAccount"), http_method::post,
                    endpoint(QStringLiteral("/api/account/switch-account/")) + QString::number(savedAccountId),
                    kWithToken);
}
