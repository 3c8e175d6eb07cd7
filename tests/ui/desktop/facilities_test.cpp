/*
 * Checks the desktop services behind the platform interfaces: their registration, and then several
 * of them one at a time. The registration test works on the process-wide service registry and
 * empties it when done, while the others construct the object they test directly. Asynchronous
 * calls go through awaitTask(), which hands back the result or throws the task's exception, so the
 * tests read as plain sequences. Several tests depend on the machine they run on: its environment
 * variables, its machine id and its shell.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QHostAddress>
#include <QSysInfo>

#include "desktop/module_key_store.h"
#include "desktop/qr_code_reader.h"
#include "desktop/scanner_camera.h"
#include "desktop/system_facilities.h"
#include "platform/local_push_messaging_core.h"
#include "platform/platform_exception.h"
#include "platform/process_runner.h"
#include "platform/system_connectivity.h"
#include "platform/system_device_information.h"
#include "support/await.h"
#include "support/fakes/fake_facilities.h"

namespace {

template <class Interface>
bool registered() {
  return ServiceRegistry::instance().contains<Interface>();
}

TEST(SystemFacilities, AreAllRegisteredWithoutReplacingOnesRegisteredBefore) {
  // The fakes must be registered first: the system registration may fill gaps only, so looking up
  // these two interfaces must still give the very same objects.
  const FakeFacilities fakes = registerFakeFacilities();
  platform::registerSystemFacilities();
  EXPECT_EQ(ServiceRegistry::instance().find<platform::Connectivity>(), fakes.connectivity);
  EXPECT_EQ(ServiceRegistry::instance().find<platform::ProtectedKeyStore>(), fakes.keyStore);

  // Emptied so that the second registration finds nothing and has to supply every interface
  // checked below.
  ServiceRegistry::instance().clear();
  platform::registerSystemFacilities();
  EXPECT_TRUE(registered<platform::Connectivity>());
  EXPECT_TRUE(registered<platform::EmojiPanelProvider>());
  EXPECT_TRUE(registered<platform::FilePicker>());
  EXPECT_TRUE(registered<platform::PushMessagingCore>());
  EXPECT_TRUE(registered<platform::Permissions>());
  EXPECT_TRUE(registered<platform::ShareSheet>());
  EXPECT_TRUE(registered<platform::DeviceInformation>());
  EXPECT_TRUE(registered<platform::UrlOpener>());
  EXPECT_TRUE(registered<platform::Clipboard>());
  EXPECT_TRUE(registered<platform::StandardFolders>());
  EXPECT_TRUE(registered<platform::ProcessRunner>());
  EXPECT_TRUE(registered<platform::ProtectedKeyStore>());
  EXPECT_TRUE(registered<platform::ScannerCameras>());
  EXPECT_TRUE(registered<platform::QrCodeReaders>());
  // Being registered doesn't tell which class answers. The cast does, and it also gives null when
  // nothing is found.
  EXPECT_NE(dynamic_cast<platform::SystemConnectivity*>(ServiceRegistry::instance().find<platform::Connectivity>()),
            nullptr);
  // The registry is shared by the whole process, so later tests would otherwise find these
  // services in it.
  ServiceRegistry::instance().clear();
}

// The key store comes from its module, which answers for the Secret Service: without a session
// bus it says so; without the module every answer is unavailable and says why.
TEST(ModuleKeyStore, AnswersFromItsModuleOrSaysWhyItCannot) {
  using Status = platform::KeyStoreReply::Status;
  // An unset variable gives a null array, a variable set to nothing gives an empty one. The
  // difference decides below whether it is put back.
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  // Both have to go, because the session bus can also be found through the runtime directory.
  qunsetenv("XDG_RUNTIME_DIR");
  platform::ModuleKeyStore keyring;
  const platform::KeyStoreReply read = awaitTask(keyring.readKey(QStringLiteral("k")));
  // These checks don't stop the test on failure, so the environment is restored either way.
  EXPECT_EQ(read.status, Status::Unavailable);
  EXPECT_EQ(read.detail, QStringLiteral("no session bus"));
  // Restored only after the reply has been awaited. A variable that was unset before stays unset.
  if (!bus.isNull()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  if (!runtime.isNull()) qputenv("XDG_RUNTIME_DIR", runtime);

  platform::ModuleKeyStore missing(QStringLiteral("libtavelo_no_such_module.so"));
  // Reading and writing both report the missing library in their reply instead of throwing. Only
  // the start of the detail is compared, and the full text is printed on failure.
  for (const platform::KeyStoreReply& reply :
       {awaitTask(missing.readKey(QStringLiteral("k"))), awaitTask(missing.writeKey(QStringLiteral("k"), "key"))}) {
    EXPECT_EQ(reply.status, Status::Unavailable);
    EXPECT_TRUE(reply.detail.startsWith(QStringLiteral("no key store module: "))) << reply.detail.toStdString();
  }
}

TEST(Permissions, EveryRequestedPermissionIsGranted) {
  using platform::Permission;
  platform::GrantedPermissions permissions;
  const QList<Permission> asked{Permission::Camera, Permission::Storage, Permission::Photos, Permission::Notification,
                                Permission::Location};
  const platform::PermissionStatuses statuses = awaitTask(permissions.request(asked));
  // Compares the order as well as the contents, so the permissions asked for must be listed in the
  // order in which keys() returns them.
  EXPECT_EQ(statuses.keys(), asked);
  for (platform::PermissionStatus status : statuses) EXPECT_EQ(status, platform::PermissionStatus::Granted);
}

TEST(PushMessagingCore, KeepsItsDefaultAppWhileKeyAndBucketMatch) {
  platform::LocalPushMessagingCore core;
  // The values go by position: the key comes first, the app id second and the bucket sixth.
  const config::PushOptions first{"key-1", "app-1", "sender", "project", "domain", "bucket-1", "measure"};
  awaitTask(core.initializeApp(first));
  config::PushOptions sameKeyAndBucket = first;
  sameKeyAndBucket.appId = "app-2";
  awaitTask(core.initializeApp(sameKeyAndBucket));
  // The second call succeeds because key and bucket agree, but it changes nothing: the app id
  // stays "app-1", not "app-2".
  EXPECT_EQ(core.defaultAppOptions()->appId, "app-1");

  config::PushOptions otherBucket = first;
  otherBucket.storageBucket = "bucket-2";
  config::PushOptions otherKey = first;
  otherKey.apiKey = "key-2";
  // Each of the two differs from the first options in a single field, which shows that either one
  // alone is enough to be refused.
  for (const config::PushOptions& other : {otherBucket, otherKey}) {
    try {
      awaitTask(core.initializeApp(other));
      // Reached only if no exception came. It records the failure and lets the loop go on to the
      // other options.
      ADD_FAILURE() << "a default app with other options was accepted";
    } catch (const platform::PlatformException& error) {
      EXPECT_EQ(error.code(), "duplicate-app");
    }
  }
  // A refused call must leave the first options in place.
  EXPECT_EQ(core.defaultAppOptions()->storageBucket, "bucket-1");
  // Both requests fail even though a default app exists, so callers must be ready for the
  // exception.
  EXPECT_THROW(awaitTask(core.requestToken()), platform::PlatformException);
  EXPECT_THROW(awaitTask(core.requestInstallationId()), platform::PlatformException);
}

TEST(DeviceInformation, ReadsThisComputersFacts) {
  platform::SystemDeviceInformation information;
  const platform::DeviceDetails details = awaitTask(information.deviceDetails());
  QFile machineId("/etc/machine-id");
  ASSERT_TRUE(machineId.open(QIODevice::ReadOnly));
  // The file ends with a line break, which the service must not return, so the expected text is
  // trimmed. The test needs a readable file and stops above without one.
  EXPECT_EQ(awaitTask(information.machineId()), QString::fromLatin1(machineId.readAll()).trimmed());
  EXPECT_EQ(details.computerName, QSysInfo::machineHostName());
  EXPECT_FALSE(details.productName.isEmpty());
  EXPECT_FALSE(details.osName.isEmpty());
  EXPECT_GT(details.memoryBytes, 0);
  EXPECT_GE(details.processorCount, 1);

  const std::optional<QString> wifi = awaitTask(information.wifiIpv4Address());
  // A computer without Wi-Fi gives no address, and that is a valid answer. Text that isn't an
  // address would have an unknown protocol and fail the check.
  if (wifi) {
    EXPECT_EQ(QHostAddress(*wifi).protocol(), QAbstractSocket::IPv4Protocol) << wifi->toStdString();
  }
}

TEST(ProcessRunner, CapturesOutputAndExitCode) {
  platform::QProcessRunner runner;
  const platform::ProcessResult done =
      awaitTask(runner.run("/bin/sh", {"-c", "printf 'out\\n'; printf err >&2; exit 3"}, std::chrono::seconds(30)));
  EXPECT_TRUE(done.started);
  EXPECT_TRUE(done.finished);
  EXPECT_EQ(done.exitCode, 3);
  EXPECT_EQ(done.output, "out\n");
  EXPECT_EQ(done.errorOutput, "err");

  // A program that can't be started gives a normal result with an error text, not an exception.
  const platform::ProcessResult missing = awaitTask(runner.run("/nonexistent/program", {}, std::chrono::seconds(30)));
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.errorOutput.isEmpty());
}

}  // namespace
