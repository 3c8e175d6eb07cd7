#pragma once

#include "desktop/qr_code_reader.h"

namespace platform {

// The QR code reader of the camera module beside the application library,
// loaded when the scanner first reads a picture: the decoder stays out of
// start-up.
class ModuleQrCodeReaders : public QrCodeReaders {
 public:
  const QrCodeReader* reader() override;
};

}  // namespace platform
