#pragma once

#include <QDateTime>
#include <QTimeZone>

// The computer's time zone, read once. Converting to local time through the
// C library looks the zone up in the file system on every call, which a long
// conversation pays for thousands of times per page; the zone changes only
// when the system's setting does.
namespace local_zone {

const QTimeZone& current();
// `time` in the computer's time zone.
QDateTime toLocal(const QDateTime& time);
// Reads the zone again on next use, after the system's zone changed (tests
// that set TZ call it).
void reset();

}  // namespace local_zone
