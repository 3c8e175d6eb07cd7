#pragma once

#include <memory>

#include <QObject>

namespace platform {

// Owns a QObject that may still be inside one of its own signal emissions when
// its owner lets go (a coroutine resumed from that signal); it is deleted on
// the event loop, once the emission is over.
struct LaterDeleter {
  void operator()(QObject* object) const { object->deleteLater(); }
};

template <class T>
using DeletedLater = std::unique_ptr<T, LaterDeleter>;

}  // namespace platform
