#pragma once

#include <QTemporaryDir>

#include "fake_backend_fixture.h"
#include "navigation/navigator.h"
#include "platform/preference_store.h"
#include "support/fakes/fake_facilities.h"

// A test of the client against its own fake backend: fake platform facilities,
// a fresh preference store in a private folder, the session keeper initialised,
// a started connectivity watcher, and a navigator whose routes are placeholder
// pages named after the route.
class ClientTest : public FakeBackendTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Lets every request still under way end while what it reports to still
  // stands; the end of the process would cut it off with its waiting steps.
  void finishRequestsUnderWay();

  // Registers a user in the backend and stores a session of theirs in the
  // client as the code login would; returns the user's id.
  QString signIn(const QString& mobileNo = QStringLiteral("9876543210"));
  // Stores a session whose access token expired a minute ago (the refresh token still works).
  QString signInExpired(const QString& mobileNo = QStringLiteral("9876543210"));

  // The requests the backend received for `path`.
  std::vector<fake::RecordedRequest> sentTo(const QString& path) { return backend().requestsTo(path); }

  FakeFacilities fakes{};
  PreferenceStore* store = nullptr;
  Navigator* navigator = nullptr;

 private:
  QString storeSession(const QString& mobileNo, std::optional<QDateTime> accessExpiry);

  QTemporaryDir m_folder;
  std::unique_ptr<Navigator> m_navigator;
};
