/*
 * Gathers facts about the computer from Linux system files, the environment and Qt, keeping
 * nothing between calls. The coroutines never wait on anything, so their file reads run on the
 * calling thread. A missing machine id, an unreadable system disk or an unreadable /proc/meminfo
 * throws PlatformException, while a single fact that is absent comes back as nullopt, an empty
 * string or 0.
 */
#include "platform/system_device_information.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>

#include "config/app_config.h"
#include "platform/platform_exception.h"

namespace platform {
namespace {

// The first line of the first of `paths` that has one, trimmed; empty when none has.
QString firstLineOf(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Device tree strings end in a NUL, which trimmed() would leave in place, so it is removed
    // first.
    const QString line = QString::fromUtf8(file.readLine()).remove(QChar(0)).trimmed();
    // A file that opens but has a blank first line does not end the search; the next path gets its
    // turn.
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
  // sysconf gives -1 for a figure it cannot tell, which becomes 0 here. Widening before the
  // multiplication keeps a 32-bit long from overflowing: 4194304 pages of 4096 bytes are
  // 17179869184 bytes.
  return pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : 0;
}

// The value of `key` in /etc/os-release (quotes taken off); empty when absent.
QString osReleaseValue(const QString& key) {
  // The first file that opens decides. The second is read only when the first cannot be opened,
  // not when it lacks the key.
  for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      // The equals sign is part of the match, so asking for VARIANT does not stop at a VARIANT_ID
      // line.
      if (!line.startsWith(key + QLatin1Char('='))) continue;
      QString value = line.mid(key.size() + 1);
      // Only a matching pair of quotes is taken off, and the size check keeps a lone quote from
      // counting as both ends.
      if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
      return value;
    }
    return {};
  }
  return {};
}

// A "Name:   123 kB" line of /proc/meminfo, in KiB; nullopt when absent.
std::optional<qint64> memInfoKiB(const QString& text, const char* name) {
  // The multiline option lets ^ match at each line of the text, not just the first. The name goes
  // into the pattern unescaped, so it must hold no regular expression characters.
  const QRegularExpression line(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(QLatin1String(name)),
                                QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = line.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = match.captured(1).toLongLong(&ok);
  // A number too large for 64 bits fails the conversion and counts as absent.
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

}  // namespace

QCoro::Task<QString> SystemDeviceInformation::machineId() {
  const QString id = firstLineOf({"/etc/machine-id", "/var/lib/dbus/machine-id"});
  if (id.isEmpty())
    throw PlatformException(QStringLiteral("no-machine-id"), QStringLiteral("This computer has no machine id"));
  co_return id;
}

QCoro::Task<DeviceDetails> SystemDeviceInformation::deviceDetails() {
  DeviceDetails details;
  details.computerName = QSysInfo::machineHostName();
  details.productName = firstLineOf({"/sys/class/dmi/id/product_name", "/sys/firmware/devicetree/base/model"});
  // Machines without DMI or a device tree model show the system's name as their product name.
  if (details.productName.isEmpty()) details.productName = QSysInfo::prettyProductName();
  details.userName = currentUserName();
  details.osName = QSysInfo::prettyProductName();
  details.osEdition = QSysInfo::productVersion();
  details.osBuild = QSysInfo::kernelVersion();
  details.memoryBytes = physicalMemoryBytes();
  details.processorCount = QThread::idealThreadCount();
  details.osVariant = osReleaseValue(QStringLiteral("VARIANT"));
  co_return details;
}

QCoro::Task<std::optional<QString>> SystemDeviceInformation::wifiIpv4Address() {
  for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces()) {
    // Type and state come from Qt, so an adapter that Qt does not recognise as Wi-Fi is passed
    // over. The first IPv4 address found wins.
    if (adapter.type() != QNetworkInterface::Wifi || !adapter.flags().testFlag(QNetworkInterface::IsUp)) continue;
    for (const QNetworkAddressEntry& entry : adapter.addressEntries()) {
      const QHostAddress address = entry.ip();
      if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) co_return address.toString();
    }
  }
  co_return std::nullopt;
}

QCoro::Task<ApplicationDetails> SystemDeviceInformation::applicationDetails() {
  ApplicationDetails details;
  details.name = QCoreApplication::applicationName();
  // Only the last suffix is dropped: "tool.x.bin" gives "tool.x".
  details.internalName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  details.productVersion = config::applicationVersion();
  co_return details;
}

QCoro::Task<std::optional<StorageFigures>> SystemDeviceInformation::storageFigures() {
  const QStorageInfo root = QStorageInfo::root();
  if (!root.isValid() || !root.isReady())
    throw PlatformException(QStringLiteral("no-storage"), QStringLiteral("The system disk cannot be read"));
  if (root.bytesTotal() <= 0) co_return std::nullopt;
  // Used comes first, then free. Used is derived from the free figure, so the two always add up to
  // the total: 500 bytes with 120 free give 380 and 120.
  co_return StorageFigures{root.bytesTotal() - root.bytesFree(), root.bytesFree()};
}

QCoro::Task<std::optional<MemoryFigures>> SystemDeviceInformation::memoryFigures() {
  QFile file(QStringLiteral("/proc/meminfo"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    throw PlatformException(QStringLiteral("no-meminfo"), QStringLiteral("/proc/meminfo cannot be read"));
  const QString text = QString::fromLatin1(file.readAll());
  const std::optional<qint64> total = memInfoKiB(text, "MemTotal");
  // What programs can still have without swapping; older kernels only tell what is free.
  std::optional<qint64> available = memInfoKiB(text, "MemAvailable");
  if (!available) available = memInfoKiB(text, "MemFree");
  if (!total || !available) co_return std::nullopt;
  co_return MemoryFigures{*total, *available};
}

}  // namespace platform
