#pragma once

#include <optional>

#include <QImage>
#include <QList>
#include <QString>

namespace platform {

// The QR codes of one picture, in the order the decoder found them: each
// code's text, or none for a code whose content is binary data.
using QrCodeTexts = QList<std::optional<QString>>;

// Reads pictures for QR codes. Reading shares nothing between calls, so the
// scanner runs it on a worker thread.
class QrCodeReader {
 public:
  virtual ~QrCodeReader() = default;
  virtual QrCodeTexts read(const QImage& picture) const = 0;
};

// Where the QR scanner finds its reader: asked on the UI thread, since finding
// it may load the library that decodes.
class QrCodeReaders {
 public:
  virtual ~QrCodeReaders() = default;
  // The reader, valid as long as this facility, or nullptr when this computer
  // has none.
  virtual const QrCodeReader* reader() = 0;
};

}  // namespace platform
