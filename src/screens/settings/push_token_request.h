#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

// Asks the push-messaging platform for this installation's token, or none. A
// failure (the usual answer on this platform) is logged after `logPrefix`,
// never the token itself.
QCoro::Task<std::optional<QString>> requestPushToken(QString logPrefix);
