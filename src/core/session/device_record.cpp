/*
 * Joins both parts with "||": "Desktop" and "abc" give "Desktop||abc".
 */
#include "session/device_record.h"

#include "config/app_config.h"

namespace device_record {

QString typeWithClientId(const QString& deviceType) {
  return deviceType + QStringLiteral("||") + config::deviceClientId();
}

}  // namespace device_record
