#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QSizeF>

#include "settings/device/device_info_rules.h"

// The window as the device-information screen last measured it: its size in
// logical pixels and its device pixel ratio, each absent until measured.
struct WindowMetrics {
  std::optional<QSizeF> screenSize;
  std::optional<double> devicePixelRatio;
};

// Gathers the device, window, application and network facts into one ordered
// map, one source after the other. `metrics` is asked when the window rows are
// made, so a measure taken while the first answers were awaited counts. A
// failing application, device or connectivity read fails the whole gathering;
// the identifier, storage and memory reads fall back to their own rows.
QCoro::Task<device_info_rules::InfoMap> getFullDeviceInfo(std::function<WindowMetrics()> metrics);
