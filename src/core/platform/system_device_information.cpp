#include "platform/system_device_information.h"

#include <unistd.h>

#include <QFile>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QThread>

#include "platform/platform_exception.h"

namespace platform {
namespace {

// The first line of the first of `paths` that has one, trimmed; empty when none has.
QString firstLineOf(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromUtf8(file.readLine()).remove(QChar(0)).trimmed();
    if (!line.isEmpty()) return line;
  }
  return {};
}

QString currentUserName() {
  QString name = qEnvironmentVariable("USER");
  if (name.isEmpty()) name = qEnvironmentVariable("LOGNAME");
  return name;
}

qint64 physicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

}  // namespace

QCoro::Task<DeviceDetails> SystemDeviceInformation::deviceDetails() {
  DeviceDetails details;
  details.machineId = firstLineOf({"/etc/machine-id", "/var/lib/dbus/machine-id"});
  if (details.machineId.isEmpty())
    throw PlatformException(QStringLiteral("no-machine-id"), QStringLiteral("This computer has no machine id"));
  details.computerName = QSysInfo::machineHostName();
  details.productName = firstLineOf({"/sys/class/dmi/id/product_name", "/sys/firmware/devicetree/base/model"});
  if (details.productName.isEmpty()) details.productName = QSysInfo::prettyProductName();
  details.userName = currentUserName();
  details.osName = QSysInfo::prettyProductName();
  details.osEdition = QSysInfo::productVersion();
  details.osBuild = QSysInfo::kernelVersion();
  details.memoryBytes = physicalMemoryBytes();
  details.processorCount = QThread::idealThreadCount();
  co_return details;
}

QCoro::Task<std::optional<QString>> SystemDeviceInformation::wifiIpv4Address() {
  for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
    if (adapter.type() != QNetworkInterface::Wifi || !adapter.flags().testFlag(QNetworkInterface::IsUp)) continue;
    for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
      const QHostAddress address = entry.ip();
      if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) co_return address.toString();
    }
  }
  co_return std::nullopt;
}

}  // namespace platform
