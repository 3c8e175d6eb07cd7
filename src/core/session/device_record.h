#pragma once

#include <QString>

// The device login and logout record names the device type together with this
// client's identifier (a build-time setting), joined by "||". Every sender
// builds it here, so the login and each sign-out send the same text.
namespace device_record {

// "<device type>||<client identifier>"
QString typeWithClientId(const QString& deviceType);

}  // namespace device_record
