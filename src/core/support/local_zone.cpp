/*
 * Keeps the zone in a function-local optional, filled on first use.
 */
#include "support/local_zone.h"

#include <optional>

namespace local_zone {

namespace {

std::optional<QTimeZone>& keptZone() {
  static std::optional<QTimeZone> zone;
  return zone;
}

}  // namespace

// The reference is to the kept zone itself, so it must not be held across reset().
const QTimeZone& current() {
  std::optional<QTimeZone>& zone = keptZone();
  if (!zone) zone = QTimeZone::systemTimeZone();
  return *zone;
}

QDateTime toLocal(const QDateTime& time) { return time.toTimeZone(current()); }

void reset() { keptZone().reset(); }

}  // namespace local_zone
