/*
 * Gathers the facts about this computer and packs them as ordered JSON or as a variant map. read
 * starts from a descriptor filled with fallbacks and lets two helpers overwrite parts of it, one
 * after the other. Each helper catches and logs its own failure, so a failed device read does not
 * stop the address read.
 */
#include "session/device_descriptor.h"

#include "platform/device_information.h"
#include "platform/platform_exception.h"
#include "support/log.h"
#include "support/service_registry.h"

namespace {

platform::DeviceInformation& deviceInformation() {
  auto* facility = ServiceRegistry::instance().find<platform::DeviceInformation>();
  // Throwing here sends a missing facility down the same logged path as a failed query, because
  // both helpers call this inside their try block.
  if (!facility)
    throw platform::PlatformException(QStringLiteral("unavailable"),
                                      QStringLiteral("no device-information facility is registered"));
  return *facility;
}

QCoro::Task<> readDeviceFacts(DeviceDescriptor& descriptor) {
  // One device record: without a machine id, nothing of it is taken.
  try {
    const QString machineId = co_await deviceInformation().machineId();
    // Both answers are awaited before the first assignment. If this second query throws, the
    // machine id already read is dropped too and all three members stay "Unknown".
    const platform::DeviceDetails details = co_await deviceInformation().deviceDetails();
    descriptor.deviceId = machineId;
    descriptor.deviceName = details.computerName;
    descriptor.deviceModel = details.productName;
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error getting device info: ") + failureText(error));
  }
}

QCoro::Task<> readIpAddress(DeviceDescriptor& descriptor) {
  try {
    const std::optional<QString> address = co_await deviceInformation().wifiIpv4Address();
    // An absent or empty address keeps the fallback already in the descriptor.
    if (address && !address->isEmpty()) descriptor.ipAddress = *address;
  } catch (const std::exception& error) {
    logLine(QStringLiteral("Error getting IP: ") + failureText(error));
  }
}

}  // namespace

QCoro::Task<DeviceDescriptor> DeviceDescriptor::read() {
  DeviceDescriptor descriptor;
  co_await readDeviceFacts(descriptor);
  co_await readIpAddress(descriptor);
  co_return descriptor;
}

OrderedJson DeviceDescriptor::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("deviceId"), deviceId)
      .add(QStringLiteral("deviceName"), deviceName)
      .add(QStringLiteral("deviceModel"), deviceModel)
      .add(QStringLiteral("deviceType"), deviceType)
      .add(QStringLiteral("ipAddress"), ipAddress);
}

// Goes through toJson so both forms hold the same members, but a QVariantMap sorts by key and
// loses their order.
QVariantMap DeviceDescriptor::toVariantMap() const { return toJson().toJsonObject().toVariantMap(); }
