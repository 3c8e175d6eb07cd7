#pragma once

#include "desktop/qr_code_reader.h"

// Reads QR codes with ZXing-C++. It keeps no state, so pictures may be read on
// any thread.
class ZxingQrCodeReader : public platform::QrCodeReader {
 public:
  platform::QrCodeTexts read(const QImage& picture) const override;
};
