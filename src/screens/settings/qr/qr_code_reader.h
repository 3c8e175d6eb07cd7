#pragma once

#include <QImage>

#include "settings/qr/scanner_state.h"

// The QR codes of one camera frame, in the order the decoder finds them.
ScanCapture readQrCodes(const QImage& frame);
