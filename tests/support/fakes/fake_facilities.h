#pragma once

#include <memory>

#include "desktop/emoji_picker_panel.h"
#include "desktop/module_qr_code_readers.h"
#include "support/fakes/fake_clipboard.h"
#include "support/fakes/fake_connectivity.h"
#include "support/fakes/fake_device_information.h"
#include "support/fakes/fake_file_picker.h"
#include "support/fakes/fake_key_store.h"
#include "support/fakes/fake_permissions.h"
#include "support/fakes/fake_process_runner.h"
#include "support/fakes/fake_push_messaging_core.h"
#include "support/fakes/fake_share_sheet.h"
#include "support/fakes/fake_standard_folders.h"
#include "support/fakes/fake_url_opener.h"
#include "support/service_registry.h"

// The fakes a test registered, to set answers on and to read back from; the
// registry owns them.
struct FakeFacilities {
  FakeConnectivity* connectivity;
  FakeFilePicker* filePicker;
  FakePushMessagingCore* pushMessaging;
  FakePermissions* permissions;
  FakeShareSheet* shareSheet;
  FakeDeviceInformation* deviceInformation;
  FakeUrlOpener* urlOpener;
  FakeClipboard* clipboard;
  FakeStandardFolders* standardFolders;
  FakeProcessRunner* processRunner;
  FakeKeyStore* keyStore;
};

namespace fakes_detail {
template <class Interface, class Fake>
Fake* registerFake() {
  auto fake = std::make_unique<Fake>();
  Fake* kept = fake.get();
  ServiceRegistry::instance().put<Interface>(std::move(fake));
  return kept;
}
}  // namespace fakes_detail

// Empties the registry and registers a fake of every platform facility (the
// real emoji picker and the camera module's QR code reader, which need no
// fake; the module is loaded only when a picture is read).
inline FakeFacilities registerFakeFacilities() {
  using namespace fakes_detail;
  ServiceRegistry::instance().clear();
  FakeFacilities fakes{registerFake<platform::Connectivity, FakeConnectivity>(),
                       registerFake<platform::FilePicker, FakeFilePicker>(),
                       registerFake<platform::PushMessagingCore, FakePushMessagingCore>(),
                       registerFake<platform::Permissions, FakePermissions>(),
                       registerFake<platform::ShareSheet, FakeShareSheet>(),
                       registerFake<platform::DeviceInformation, FakeDeviceInformation>(),
                       registerFake<platform::UrlOpener, FakeUrlOpener>(),
                       registerFake<platform::Clipboard, FakeClipboard>(),
                       registerFake<platform::StandardFolders, FakeStandardFolders>(),
                       registerFake<platform::ProcessRunner, FakeProcessRunner>(),
                       registerFake<platform::ProtectedKeyStore, FakeKeyStore>()};
  ServiceRegistry::instance().put<platform::EmojiPanelProvider>(std::make_unique<platform::EmojiPickerPanelProvider>());
  ServiceRegistry::instance().put<platform::QrCodeReaders>(std::make_unique<platform::ModuleQrCodeReaders>());
  return fakes;
}
