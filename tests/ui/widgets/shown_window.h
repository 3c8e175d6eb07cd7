#pragma once

#include <gtest/gtest.h>

#include <QWidget>

#include "look/root_appearance.h"
#include "support/manual_clock.h"

// Tests of widgets in a shown 1280 × 720 window, in the light theme at font
// scale 1 (`Base` may be a parameterised test), with time on a manual clock.
template <typename Base = ::testing::Test>
class ShownWindowTest : public Base {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    window.resize(1280, 720);
    window.show();
  }
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }

  ManualClock clock;
  QWidget window;
};
