/*
 * Converts a frame to 8-bit grey, lets ZXing search it for QR codes and copies each valid result
 * into the capture; a null frame gives an empty capture.
 */
#include "settings/qr/qr_code_reader.h"

// text() gives UTF-8 rather than wide characters.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

ScanCapture readQrCodes(const QImage& frame) {
  if (frame.isNull()) return {};
  const QImage grey = frame.convertToFormat(QImage::Format_Grayscale8);
  // The view borrows grey's pixels, so grey must outlive the decoding. The row stride is passed
  // because QImage pads its rows to four bytes.
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                              grey.bytesPerLine());
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  ScanCapture capture;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    ScannedCode code;
    if (result.contentType() != ZXing::ContentType::Binary) code.value = QString::fromStdString(result.text());
    capture.append(code);
  }
  return capture;
}
