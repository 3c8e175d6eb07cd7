/*
 * Lines of lengths around the limit are logged and compared with what the capture received.
 */
#include <gtest/gtest.h>

#include "support/log.h"
#include "support/log_capture.h"

TEST(Log, ALineIsWrittenWholeUpToTheLongestAndCutBeyondWithItsLength) {
  struct Case {
    qsizetype length;
    bool cut;
  };
  // The limit itself still passes whole; one character more is cut.
  for (const Case& c :
       {Case{0, false}, Case{kLongestLogLine, false}, Case{kLongestLogLine + 1, true}, Case{100'000'000, true}}) {
    SCOPED_TRACE(c.length);
    const QString line(c.length, QLatin1Char('x'));
    LogCapture log;
    logLine(line);
    ASSERT_EQ(log.lines().size(), 1);
    const QString written = log.lines().first();
    if (!c.cut) {
      EXPECT_EQ(written, line);
      continue;
    }
    EXPECT_TRUE(written.startsWith(line.left(kLongestLogLine)));
    // The note gives the full length of the line, not the number of characters dropped.
    EXPECT_EQ(written.mid(kLongestLogLine), QStringLiteral("… (%1 characters)").arg(c.length));
  }
}
