/*
 * Finds the QR codes in a picture by handing its grey values to ZXing and collecting one entry per
 * valid result.
 */
#include "zxing_qr_code_reader.h"

// text() gives UTF-8 rather than wide characters.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

platform::QrCodeTexts ZxingQrCodeReader::read(const QImage& picture) const {
  if (picture.isNull()) return {};
  const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
  // The view only points into the pixels of `grey`, which must outlive the read. The row length is
  // passed separately because QImage pads rows to four bytes: a width of 30 takes 32 bytes.
  const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                              grey.bytesPerLine());
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  platform::QrCodeTexts texts;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    // Binary content has no text, so an empty optional marks that such a code was found.
    if (result.contentType() == ZXing::ContentType::Binary)
      texts.append(std::nullopt);
    else
      texts.append(QString::fromStdString(result.text()));
  }
  return texts;
}
