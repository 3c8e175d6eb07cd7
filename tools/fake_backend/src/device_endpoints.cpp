// The signed-in devices of an account, and the device login and logout record.
#include <QJsonArray>

#include "endpoints.h"
#include "json_views.h"
#include "request_reading.h"

namespace fake {
namespace {
constexpr int kLoginRecord = 0;
constexpr int kLogoutRecord = 2;

Reply deviceList(Call& call) {
  // A session unused for a week or more is listed as inactive.
  constexpr qint64 kIdleAfterMs = 7LL * 24 * 60 * 60 * 1000;
  QJsonArray devices;
  for (const Session* session : call.state.sessions.activeSessionsOf(call.caller->id)) {
    QJsonObject device = deviceJson(*session);
    // The limit itself counts as idle: exactly seven days without use gives false. Such a session
    // is still listed and can still be logged out.
    device.insert(QStringLiteral("isActive"), call.state.nowMs() - session->lastActivityMs < kIdleAfterMs);
    devices.append(device);
  }
  return Reply::json(succeeded(QStringLiteral("Devices fetched successfully"), devices));
}

Reply logoutDevice(Call& call) {
  // The schema names all the fields a client may send about the device, but only `sessionId`
  // decides which session ends.
  static const Schema schema{{"sessionId", Kind::Text},  {"deviceId", Kind::Text},   {"fcmToken", Kind::Text},
                             {"ipAddress", Kind::Text},  {"deviceName", Kind::Text}, {"deviceType", Kind::Text},
                             {"isActive", Kind::Boolean}};
  const QJsonObject body = jsonBody(call.request, schema);
  const Session* session = call.state.sessions.find(body.value("sessionId").toString());
  // An unknown session, one already ended and one of another account get the same answer, so a
  // caller can end only sessions of their own and learns nothing about others.
  if (!session || !session->active || session->userId != call.caller->id)
    return declined(QStringLiteral("Session not found"));
  call.state.sessions.end(session->id);
  return Reply::json(succeeded(QStringLiteral("Logged out successfully")));
}

Reply logoutAllDevices(Call& call) {
  // Goes by the account alone and makes no exception for the session that sent the call.
  call.state.sessions.endAllOf(call.caller->id);
  return Reply::json(succeeded(QStringLiteral("Logged out from all devices")));
}

Reply deviceRecord(Call& call) {
  const RecordedRequest& request = call.request;
  DeviceRecord record;
  record.requestType = int(requiredQueryInteger(request, QStringLiteral("RequestType")));
  record.deviceClientId = requiredQuery(request, QStringLiteral("DeviceClientID"));
  record.deviceType = requiredQuery(request, QStringLiteral("DeviceType"));
  record.width = int(requiredQueryInteger(request, QStringLiteral("DeviceWidth")));
  record.height = int(requiredQueryInteger(request, QStringLiteral("DeviceHeight")));
  record.atMs = call.state.nowMs();
  // Type 1 is refused like any other value. Both checks come before the record is stored and rely
  // on badRequest leaving the function, as nothing here returns after it. A width or height of 0
  // is accepted.
  if (record.requestType != kLoginRecord && record.requestType != kLogoutRecord)
    badRequest(QStringLiteral("\"RequestType\" must be 0 (login) or 2 (logout)"));
  if (record.width < 0 || record.height < 0) badRequest(QStringLiteral("The window size cannot be negative"));
  call.state.deviceRecords.push_back(record);
  return Reply::json(succeeded(QStringLiteral("Device activity recorded")));
}
}  // namespace

void addDeviceEndpoints(Router& router) {
  // The first three handlers read `call.caller` without a check and so need the Bearer access.
  // deviceRecord never touches it, which lets its route stay open to clients that are not signed
  // in.
  router.add(QStringLiteral("GET"), QStringLiteral("/api/device/list"), Access::Bearer, deviceList);
  router.add(QStringLiteral("POST"), QStringLiteral("/api/device/logout"), Access::Bearer, logoutDevice);
  router.add(QStringLiteral("POST"), QStringLiteral("/api/device/logout-all"), Access::Bearer, logoutAllDevices);
  router.add(QStringLiteral("GET"), QStringLiteral("/api/data/DeviceLoginLogout"), Access::Open, deviceRecord);
}

}  // namespace fake
