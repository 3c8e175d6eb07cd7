#pragma once

#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

#include "support/local_zone.h"

// Puts the process in the time zone `zone` (a tz database name) while it
// lives, so local times and calendar days do not depend on the machine. The
// client reads the zone once (support/local_zone.h): the guard has it read
// again on each change.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
    local_zone::reset();
  }
  ~ZoneGuard() {
    if (m_had)
      qputenv("TZ", m_before);
    else
      qunsetenv("TZ");
    tzset();
    local_zone::reset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

 private:
  bool m_had;
  QByteArray m_before;
};

// The zones every table of shown times runs in: UTC, where CI runs and where
// "a time without zone is UTC" cannot fail; one behind UTC with daylight
// saving (its spring change on 10 March 2024); one ahead of it by a half hour.
enum class TableZone { Utc, LosAngeles, Kolkata };

inline const char* tzName(TableZone zone) {
  switch (zone) {
    case TableZone::Utc: return "UTC";
    case TableZone::LosAngeles: return "America/Los_Angeles";
    case TableZone::Kolkata: return "Asia/Kolkata";
  }
  return "UTC";
}

inline std::string tableZoneName(TableZone zone) {
  switch (zone) {
    case TableZone::Utc: return "Utc";
    case TableZone::LosAngeles: return "LosAngeles";
    case TableZone::Kolkata: return "Kolkata";
  }
  return "Utc";
}

inline ::testing::internal::ParamGenerator<TableZone> everyTableZone() {
  return ::testing::Values(TableZone::Utc, TableZone::LosAngeles, TableZone::Kolkata);
}

// What a case expects in each of the zones.
struct PerZone {
  QString utc;
  QString losAngeles;
  QString kolkata;

  const QString& in(TableZone zone) const {
    return zone == TableZone::Utc ? utc : zone == TableZone::LosAngeles ? losAngeles : kolkata;
  }
  // The same in every zone.
  static PerZone everywhere(const QString& text) { return {text, text, text}; }
};

// Qt's local time is in `zone`: its offset from UTC on a summer's day, and
// the system zone Qt names.
inline ::testing::AssertionResult localTimeIsIn(TableZone zone) {
  const QDateTime summer = QDateTime::fromString(QStringLiteral("2024-07-01T12:00:00Z"), Qt::ISODate);
  const int offsets[] = {0, -7 * 3600, 5 * 3600 + 1800};
  const int offset = summer.toLocalTime().offsetFromUtc();
  if (offset != offsets[int(zone)])
    return ::testing::AssertionFailure() << "local time is " << offset << " s off UTC, not in " << tzName(zone);
  const QByteArray named = QTimeZone::systemTimeZoneId();
  if (named != tzName(zone))
    return ::testing::AssertionFailure() << "the system zone is " << named.constData() << ", not " << tzName(zone);
  return ::testing::AssertionSuccess();
}

// A table of `Case`s run once in each zone: the fixture holds the zone for
// the case's whole run.
template <typename Case>
class InEveryZone : public ::testing::TestWithParam<std::tuple<TableZone, Case>> {
 protected:
  void SetUp() override { ASSERT_TRUE(localTimeIsIn(zone())); }
  TableZone zone() const { return std::get<0>(this->GetParam()); }
  const Case& tableCase() const { return std::get<1>(this->GetParam()); }

 private:
  ZoneGuard m_zone{tzName(std::get<0>(this->GetParam()))};
};

// A test run once in each zone, for a table it loops over itself.
class InEachZone : public ::testing::TestWithParam<TableZone> {
 protected:
  void SetUp() override { ASSERT_TRUE(localTimeIsIn(GetParam())); }

 private:
  ZoneGuard m_zone{tzName(GetParam())};
};

inline std::string zoneParamName(const ::testing::TestParamInfo<TableZone>& info) { return tableZoneName(info.param); }

// "LosAngeles_SevenDaysAgoExactly": a case's name for gtest, from its `name`.
template <typename Case>
std::string zonedCaseName(const ::testing::TestParamInfo<std::tuple<TableZone, Case>>& info) {
  return tableZoneName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}
