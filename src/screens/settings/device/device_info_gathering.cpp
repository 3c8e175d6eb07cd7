/*
 * Collects the rows of the device report by awaiting the platform facilities one after another and
 * putting each answer under a label. getFullDeviceInfo() drives the sequence and owns the map; the
 * storage and memory helpers add to it by reference and deal with their own failures. The order of
 * the put() calls becomes the order of the rows within a category. Labels must match the lists in
 * device_info_rules.cpp, or the row lands under "Other".
 */
#include "settings/device/device_info_gathering.h"

#include <cmath>
#include <limits>

#include "platform/connectivity.h"
#include "platform/device_information.h"
#include "support/failure.h"
#include "support/service_registry.h"

using device_info_rules::formatBytes;
using device_info_rules::InfoMap;

namespace {

const QString kUnavailable = QStringLiteral("Unavailable");
const QString kTimes = QStringLiteral(" \u00D7 ");
constexpr qint64 kMiB = 1048576;

// The registry may hold no such facility; that becomes an exception here, so callers get a
// reference they need not test.
template <typename Facility>
Facility& facility(const char* what) {
  Facility* found = ServiceRegistry::instance().find<Facility>();
  if (!found) throw MessageException(QStringLiteral("No %1 facility").arg(QLatin1String(what)));
  return *found;
}

// The nearest whole number, halves away from zero.
qint64 whole(double value) { return qint64(std::llround(value)); }

QCoro::Task<QString> deviceIdentifier(platform::DeviceInformation& device) {
  try {
    const QString id = co_await device.machineId();
    // An empty identifier and a failed read give the same text, so the row is present either way.
    co_return id.isEmpty() ? kUnavailable : id;
  } catch (...) {
    co_return kUnavailable;
  }
}

QCoro::Task<> putStorage(platform::DeviceInformation& device, InfoMap& info) {
  try {
    const std::optional<platform::StorageFigures> storage = co_await device.storageFigures();
    if (!storage) co_return;
    qint64 total = 0;
    // Checked before a row is put: a negative figure or an overflowing sum goes to the catch below
    // and leaves the single row "Total Storage: Unavailable". An absent answer, by contrast, adds
    // no row.
    if (storage->usedBytes < 0 || storage->freeBytes < 0 ||
        __builtin_add_overflow(storage->usedBytes, storage->freeBytes, &total))
      throw MessageException(QStringLiteral("storage figures out of range"));
    info.put(QStringLiteral("Total Storage"), formatBytes(total));
    info.put(QStringLiteral("Used Storage"), formatBytes(storage->usedBytes));
    info.put(QStringLiteral("Free Storage"), formatBytes(storage->freeBytes));
  } catch (...) {
    info.put(QStringLiteral("Total Storage"), kUnavailable);
  }
}

QCoro::Task<> putMemory(platform::DeviceInformation& device, InfoMap& info) {
  try {
    const std::optional<platform::MemoryFigures> memory = co_await device.memoryFigures();
    // The KiB figures are multiplied by 1024 below, and a total above this limit would overflow.
    // Available is at most the total, so one check covers both products.
    constexpr qint64 kLargestKiB = std::numeric_limits<qint64>::max() / 1024;
    if (!memory || memory->availableKiB < 0 || memory->totalKiB < memory->availableKiB ||
        memory->totalKiB > kLargestKiB)
      co_return;
    info.put(QStringLiteral("Used RAM"), formatBytes((memory->totalKiB - memory->availableKiB) * 1024));
    info.put(QStringLiteral("Available RAM"), formatBytes(memory->availableKiB * 1024));
  } catch (...) {
    // The memory rows are left out without a word.
  }
}

}  // namespace

QCoro::Task<InfoMap> getFullDeviceInfo(std::function<WindowMetrics()> metrics) {
  platform::DeviceInformation& device = facility<platform::DeviceInformation>("device information");
  InfoMap info;

  const platform::ApplicationDetails application = co_await device.applicationDetails();
  const QString identifier = co_await deviceIdentifier(device);
  info.put(QStringLiteral("Universal Device ID"), identifier);
  info.put(QStringLiteral("App Name"), application.name);
  info.put(QStringLiteral("App Version"), device_info_rules::versionOf(application.productVersion));
  info.put(QStringLiteral("App Build Number"), device_info_rules::buildNumberOf(application.productVersion));
  info.put(QStringLiteral("Package Name"), application.internalName);

  const WindowMetrics window = metrics ? metrics() : WindowMetrics{};
  // Without a measured ratio a logical pixel counts as one device pixel. At 1.25 a window of 1280
  // × 800 gives 1600 × 1000 px and 1280 × 800 dp.
  const double ratio = window.devicePixelRatio.value_or(1.0);
  qint64 pixelWidth = 0;
  qint64 pixelHeight = 0;
  if (window.screenSize) {
    pixelWidth = whole(window.screenSize->width() * ratio);
    pixelHeight = whole(window.screenSize->height() * ratio);
    info.put(QStringLiteral("Resolution (px)"), QString::number(pixelWidth) + kTimes + QString::number(pixelHeight));
    info.put(QStringLiteral("Resolution (dp)"), QString::number(whole(window.screenSize->width())) + kTimes +
                                                    QString::number(whole(window.screenSize->height())));
    info.put(QStringLiteral("Pixel Density (DPR)"), device_info_rules::fixedDecimals(ratio, 2));
  }

  const platform::DeviceDetails details = co_await device.deviceDetails();
  // Rounded down to whole MiB, and both rows use that figure: 17,000,000,000 bytes become 16212,
  // shown as "16212" and as "15.83 GB". A negative count becomes 0.
  const qint64 memoryMiB = std::max<qint64>(details.memoryBytes, 0) / kMiB;
  info.put(QStringLiteral("Computer Name"), details.computerName);
  info.put(QStringLiteral("User Name"), details.userName);
  info.put(QStringLiteral("System Memory (MB)"), QString::number(memoryMiB));
  info.put(QStringLiteral("Total RAM"), formatBytes(memoryMiB * kMiB));
  info.put(QStringLiteral("OS Build Number"), details.osBuild);
  info.put(QStringLiteral("Number of Cores"), QString::number(details.processorCount));
  info.put(QStringLiteral("Product Name"), details.osName);
  info.put(QStringLiteral("Edition ID"), details.osVariant);

  co_await putStorage(device, info);
  co_await putMemory(device, info);

  // A window of 1600 by 1000 pixels at ratio 1.25 is taken at 120 dpi, which gives "15.7 in". An
  // unmeasured window leaves the pixel counts at 0, and the row reads "0.0 in".
  info.put(QStringLiteral("Screen Size (approx)"),
           device_info_rules::getScreenSizeInches(double(pixelWidth), double(pixelHeight), ratio * 96));

  const platform::ConnectionKinds kinds = co_await facility<platform::Connectivity>("connectivity").checkConnectivity();
  info.put(QStringLiteral("Connection Type"), device_info_rules::connectionType(kinds));
  co_return info;
}
