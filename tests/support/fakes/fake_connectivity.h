#pragma once

#include "platform/connectivity.h"

// Link kinds the test sets; `report` sends a change as the system would.
class FakeConnectivity : public platform::Connectivity {
 public:
  platform::ConnectionKinds kinds{platform::ConnectionKind::Wifi};
  int checks = 0;

  QCoro::Task<platform::ConnectionKinds> checkConnectivity() override {
    ++checks;
    platform::ConnectionKinds copy = kinds;  // a member named in co_return would be moved out
    co_return copy;
  }

  // Sends `next` when it differs from the kinds reported before.
  void report(const platform::ConnectionKinds& next) {
    if (next == kinds) return;
    kinds = next;
    emit connectivityChanged(kinds);
  }
  void fail(const QString& error) { emit connectivityFailed(error); }
};
