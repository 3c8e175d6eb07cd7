/*
 * Answers each open call with a new QtScannerCamera under the given parent.
 */
#include "camera_plugin.h"

#include "qt_scanner_camera.h"

platform::ScannerCamera* CameraPlugin::open(QObject* parent) { return new QtScannerCamera(parent); }
