#pragma once

#include <ctime>

#include <QByteArray>
#include <QtGlobal>

// Puts the process in the time zone `zone` (a tz database name) while it
// lives, so local times and calendar days do not depend on the machine.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneGuard() {
    if (m_had)
      qputenv("TZ", m_before);
    else
      qunsetenv("TZ");
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  bool m_had;
  QByteArray m_before;
};
