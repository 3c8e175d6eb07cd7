#include "support/local_zone.h"

#include <gtest/gtest.h>

#include "support/zone_guard.h"

TEST(LocalZone, IsReadOnceUntilReset) {
  const QDateTime utc = QDateTime::fromString(QStringLiteral("2024-03-04T23:30:00Z"), Qt::ISODate);
  const ZoneGuard kolkata("Asia/Kolkata");
  EXPECT_EQ(local_zone::toLocal(utc).toString(Qt::ISODate), QStringLiteral("2024-03-05T05:00:00+05:30"));

  // The system's zone changes: conversions keep the zone read until told.
  qputenv("TZ", "America/New_York");
  tzset();
  EXPECT_EQ(local_zone::toLocal(utc).time(), QTime(5, 0));
  local_zone::reset();
  EXPECT_EQ(local_zone::toLocal(utc).toString(Qt::ISODate), QStringLiteral("2024-03-04T18:30:00-05:00"));
  EXPECT_EQ(local_zone::toLocal(utc), utc);  // the same instant
}
