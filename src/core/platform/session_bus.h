#pragma once

#include <sys/stat.h>

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// Whether this session has a bus to ask: a bus address, or the user's bus
// socket. Without either, reaching for the session bus first tries to launch
// one, which costs time for nothing. In a header, since the run-time modules
// take nothing from the application library.
inline bool sessionBusKnown() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
  if (runtimeFolder.isEmpty()) return false;
  struct stat bus {};
  return ::stat((runtimeFolder + "/bus").constData(), &bus) == 0 && S_ISSOCK(bus.st_mode);
}

}  // namespace platform
