#pragma once

#include <QString>

namespace platform {

// The path of `fileName` in the folder of the application library this code
// is part of, where its run-time modules lie.
QString besideApplicationLibrary(const QString& fileName);

}  // namespace platform
