#pragma once

// Registers this computer's platform facilities in the service registry, in the
// order the host registers its plugins. A facility already registered (a test's
// fake, say) stays: the first registration wins.
//
// The interfaces: Connectivity, EmojiPanelProvider, FilePicker,
// PushMessagingCore, Permissions, ShareSheet, DeviceInformation, UrlOpener,
// Clipboard, StandardFolders, ProcessRunner, ProtectedKeyStore, ScannerCameras,
// QrCodeReaders.
namespace platform {
void registerSystemFacilities();

// The parts of the facilities that start-up does without: called once the
// first frame is out (the system connectivity's backend).
void completeSystemFacilities();
}  // namespace platform
