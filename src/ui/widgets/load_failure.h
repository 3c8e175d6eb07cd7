#pragma once

#include <QString>

#include "support/failure.h"

// What a screen says when a load failed, so that a failure never reads as an
// empty result: a secure connection that could not be made is named as such,
// a lost connection or a time-out in plain words, and the service's own
// message (cleaned as AppUtils does) for everything else, else `fallback`.
namespace load_failure {

QString text(const FailureReport& failure, const QString& fallback);

}  // namespace load_failure
