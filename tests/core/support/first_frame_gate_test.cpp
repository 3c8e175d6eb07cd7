/*
 * Work handed to the gate runs at once while it is open and is queued while it is closed. The gate
 * is shared by the whole process, so the test has to leave it open.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "support/first_frame_gate.h"

namespace {

TEST(FirstFrameGate, HoldsWorkWhileClosedAndRunsItInOrderOnceOpen) {
  QStringList ran;
  first_frame_gate::runWhenOpen([&] { ran << "open from the start"; });
  EXPECT_EQ(ran, QStringList({"open from the start"}));

  first_frame_gate::close();
  first_frame_gate::runWhenOpen([&] { ran << "first"; });
  first_frame_gate::runWhenOpen([&] {
    ran << "second";
    // Work asked for during the opening still runs before open() returns, after what was queued.
    first_frame_gate::runWhenOpen([&] { ran << "asked while opening"; });
  });
  EXPECT_EQ(ran.size(), 1) << "nothing runs while the gate is closed";

  first_frame_gate::open();
  EXPECT_EQ(ran, QStringList({"open from the start", "first", "second", "asked while opening"}));
  first_frame_gate::open();
  EXPECT_EQ(ran.size(), 4) << "opening again runs nothing twice";
  first_frame_gate::runWhenOpen([&] { ran << "after"; });
  EXPECT_EQ(ran.last(), "after");
}

}  // namespace
