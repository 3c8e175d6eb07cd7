/*
 * Fills the service registry with the desktop implementations of the platform interfaces, in two
 * phases. The first constructs each object whose interface has no entry yet; the second, run
 * later, does the connectivity work that was put off. The second phase looks its object up in the
 * registry again, so it meets whichever implementation won the first.
 */
#include "desktop/system_facilities.h"

#include "desktop/clipboard.h"
#include "desktop/desktop_url_opener.h"
#include "desktop/dialog_file_picker.h"
#include "desktop/emoji_picker_panel.h"
#include "desktop/module_key_store.h"
#include "desktop/module_qr_code_readers.h"
#include "desktop/module_scanner_cameras.h"
#include "desktop/share_dialog.h"
#include "platform/local_push_messaging_core.h"
#include "platform/permissions.h"
#include "platform/process_runner.h"
#include "platform/standard_folders.h"
#include "platform/system_connectivity.h"
#include "platform/system_device_information.h"
#include "support/service_registry.h"

namespace platform {
namespace {

// Makes the facility only when none is registered yet, so a connectivity
// backend is not loaded just to be thrown away.
template <class Interface, class Implementation>
void registerOnce() {
  ServiceRegistry& registry = ServiceRegistry::instance();
  if (!registry.contains<Interface>()) registry.put<Interface>(std::make_unique<Implementation>());
}

}  // namespace

void registerSystemFacilities() {
  registerOnce<Connectivity, SystemConnectivity>();
  registerOnce<EmojiPanelProvider, EmojiPickerPanelProvider>();
  registerOnce<FilePicker, DialogFilePicker>();
  registerOnce<PushMessagingCore, LocalPushMessagingCore>();
  registerOnce<Permissions, GrantedPermissions>();
  registerOnce<ShareSheet, DialogShareSheet>();
  registerOnce<DeviceInformation, SystemDeviceInformation>();
  registerOnce<UrlOpener, DesktopUrlOpener>();
  registerOnce<Clipboard, SystemClipboard>();
  registerOnce<StandardFolders, SystemStandardFolders>();
  registerOnce<ProcessRunner, QProcessRunner>();
  // Registering this and the two below loads no module: each waits for the first key, camera or
  // reader asked of it.
  registerOnce<ProtectedKeyStore, ModuleKeyStore>();
  registerOnce<ScannerCameras, ModuleScannerCameras>();
  registerOnce<QrCodeReaders, ModuleQrCodeReaders>();
}

void completeSystemFacilities() {
  // The cast gives nullptr for another Connectivity implementation, such as a fake registered
  // earlier, so only the system one is told to load a backend.
  if (auto* connectivity = dynamic_cast<SystemConnectivity*>(ServiceRegistry::instance().find<Connectivity>()))
    connectivity->loadBackend();
}

}  // namespace platform
