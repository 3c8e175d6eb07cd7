#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

#include "support/ordered_json.h"

// The pure rules of the account-deletion request.
namespace delete_account_rules {

// Sizes by window width: large from 1600, desktop from 900, tablet from 600, else narrow.
struct Sizes {
  std::optional<int> cardMaximumWidth;  // none: the full width
  int sideMargin;
  int verticalMargin;
  double barTitle, heading, body;
  int buttonHeight;
  double stepIcon;
  bool large;
};
Sizes sizesFor(int windowWidth);

// The device object of both service calls, from what the preference store
// holds: deviceId, deviceName, deviceModel, deviceType ("Unknown" when not
// stored), ipAddress ("192.168.1.1") and fcmToken ("fcm_not_available").
OrderedJson deviceData(const std::optional<QString>& fcmToken);

// The profile's "mobileNo" as text (a number in decimal), "" when absent or null.
QString mobileNumberOf(const QJsonValue& data);

// Whether a code-login answer accepts the code: a non-null "accessToken" or a true "success".
bool acceptsCode(const QJsonValue& answer);
// The session the code login opened ("sessionID", else "sessionId"), when the answer names one.
std::optional<QString> openedSession(const QJsonValue& answer);

}  // namespace delete_account_rules
