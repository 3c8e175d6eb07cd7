#include "support/local_zone.h"

#include <ctime>

#include <gtest/gtest.h>

#include <QByteArray>

namespace {

// Sets TZ for the test and puts the process's zone back after it.
class LocalZone : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_had)
      qputenv("TZ", m_before);
    else
      qunsetenv("TZ");
    tzset();
    local_zone::reset();
  }
  static void setZone(const char* zone) {
    qputenv("TZ", zone);
    tzset();
  }

 private:
  bool m_had = qEnvironmentVariableIsSet("TZ");
  QByteArray m_before = qgetenv("TZ");
};

TEST_F(LocalZone, IsReadOnceUntilReset) {
  const QDateTime utc = QDateTime::fromString(QStringLiteral("2024-03-04T23:30:00Z"), Qt::ISODate);
  setZone("Asia/Kolkata");
  local_zone::reset();
  EXPECT_EQ(local_zone::toLocal(utc).toString(Qt::ISODate), QStringLiteral("2024-03-05T05:00:00+05:30"));

  // The system's zone changes: conversions keep the zone read until told.
  setZone("America/New_York");
  EXPECT_EQ(local_zone::toLocal(utc).time(), QTime(5, 0));
  local_zone::reset();
  EXPECT_EQ(local_zone::toLocal(utc).toString(Qt::ISODate), QStringLiteral("2024-03-04T18:30:00-05:00"));
  EXPECT_EQ(local_zone::toLocal(utc), utc);  // the same instant
}

}  // namespace
