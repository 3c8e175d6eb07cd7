/*
 * Checks how link state is reported, first by a fake and then by the implementation that reads
 * Qt's QNetworkInformation. In the latter, a reachability and a transport medium go through
 * kindsFor to become a set of ConnectionKind, which checkConnectivity returns as a task. Changes
 * arrive separately through connectivityChanged, which the tests watch with a spy. The last test
 * depends on order, since the backend is process-wide and must not be loaded before it starts.
 */
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QNetworkInformation>
#include <QSignalSpy>

#include "platform/system_connectivity.h"
#include "support/await.h"
#include "support/fakes/fake_connectivity.h"

namespace {

using platform::ConnectionKind;
using platform::ConnectionKinds;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;

// The fake starts on Wifi. The second None equals the current state and emits nothing, so three
// reports give two signals.
TEST(Connectivity, TheFakeReportsEachChangeOnce) {
  FakeConnectivity connectivity;
  QSignalSpy changes(&connectivity, &platform::Connectivity::connectivityChanged);
  EXPECT_EQ(awaitTask(connectivity.checkConnectivity()), ConnectionKinds{ConnectionKind::Wifi});
  connectivity.report({ConnectionKind::None});
  connectivity.report({ConnectionKind::None});
  connectivity.report({ConnectionKind::Ethernet});
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(changes.at(0).at(0).value<ConnectionKinds>(), ConnectionKinds{ConnectionKind::None});
  EXPECT_EQ(changes.at(1).at(0).value<ConnectionKinds>(), ConnectionKinds{ConnectionKind::Ethernet});
  EXPECT_EQ(awaitTask(connectivity.checkConnectivity()), ConnectionKinds{ConnectionKind::Ethernet});
}

// Disconnected gives None whatever the medium says, while Local and Site count as links just as
// Online does.
TEST(Connectivity, ReachabilityAndMediumMapToLinkKinds) {
  const struct {
    Reachability reachability;
    Medium medium;
    ConnectionKind expected;
  } cases[] = {
      {Reachability::Online, Medium::WiFi, ConnectionKind::Wifi},
      {Reachability::Online, Medium::Ethernet, ConnectionKind::Ethernet},
      {Reachability::Site, Medium::Cellular, ConnectionKind::Mobile},
      {Reachability::Local, Medium::Bluetooth, ConnectionKind::Bluetooth},
      // The glib backend reports Online without a medium: still a usable link.
      {Reachability::Online, Medium::Unknown, ConnectionKind::Ethernet},
      {Reachability::Unknown, Medium::Unknown, ConnectionKind::Ethernet},
      {Reachability::Disconnected, Medium::WiFi, ConnectionKind::None},
      {Reachability::Disconnected, Medium::Unknown, ConnectionKind::None},
  };
  for (const auto& c : cases) {
    // Puts both enum values in one number for a failure message: Online (4) with WiFi (3) shows as
    // 43.
    SCOPED_TRACE(int(c.reachability) * 10 + int(c.medium));
    EXPECT_EQ(platform::SystemConnectivity::kindsFor(c.reachability, c.medium), ConnectionKinds{c.expected});
  }
}

// The backend waits for loadBackend(), which start-up calls after its first
// frame; until then the link counts as unknown, which is not a lost one.
TEST(Connectivity, TheSystemFacilityLoadsOneBackendWhenAskedAndAnswersWithWhatItReports) {
  platform::SystemConnectivity connectivity;
  EXPECT_EQ(QNetworkInformation::instance(), nullptr) << "nothing is loaded on the way to the first frame";
  EXPECT_EQ(awaitTask(connectivity.checkConnectivity()), ConnectionKinds{ConnectionKind::Ethernet});
  // The spy must exist before loadBackend() so that a signal raised during loading is caught.
  QSignalSpy changes(&connectivity, &platform::Connectivity::connectivityChanged);
  connectivity.loadBackend();
  const QNetworkInformation* information = QNetworkInformation::instance();
  ASSERT_NE(information, nullptr);
  // The backend name is checked just when neither the default socket nor the variable points to a
  // system bus; with a bus, another backend may load.
  if (!QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket")) &&
      qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")) {
    EXPECT_EQ(information->backendName(), QStringLiteral("glib")) << "no bus, so no NetworkManager";
  }
  // Holds both ways: Disconnected must have raised a signal, and any other state none, even if the
  // answer moves from Ethernet to Wifi.
  EXPECT_EQ(changes.isEmpty(), information->reachability() != Reachability::Disconnected)
      << "a lost link found by the backend is reported";
  EXPECT_TRUE(information->supports(QNetworkInformation::Feature::Reachability));
  const ConnectionKinds kinds = awaitTask(connectivity.checkConnectivity());
  EXPECT_EQ(kinds, platform::SystemConnectivity::kindsFor(information->reachability(), information->transportMedium()));
  EXPECT_EQ(kinds == ConnectionKinds{ConnectionKind::None}, information->reachability() == Reachability::Disconnected);
}

}  // namespace
