#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "records/message_model.h"

// The names under which a message's file is saved on this computer. A name
// from the service is never trusted as a path: only its last component is
// used, so a file always lands directly in the folder chosen for it.
namespace download_names {

// The last component of `name` on "/" and "\" alike; "" for ".", ".." and a
// name that ends with a separator. Control characters become "_".
QString lastComponent(const QString& name);

// The name a shared (or forwarded) file is fetched under: the last component of
// the message's file name, or "file_" and `nowMs` when that leaves nothing.
QString shareFileName(const std::optional<QString>& fileName, qint64 nowMs);

// The name a downloaded file is saved under: shareFileName(), with "." and
// `cardExtension` lower-cased appended when the name holds no dot. Only the
// extension's first ten ASCII letters and digits are used; nothing is appended
// when none is left.
QString downloadFileName(const std::optional<QString>& fileName, qint64 nowMs, const QString& cardExtension);

// The extension the file card shows, upper-cased: after the last dot of the
// file name; else after the last dot of the address's path; else "PDF",
// "IMAGE", the message type, or "FILE".
QString fileCardExtension(const messageModel& message);

// The name a saved picture is given from its title: each of / \ : * ? " < > |
// and every control character becomes "_", then ".jpg" is appended whatever
// the picture's format; only the last component of that is used.
QString pictureFileName(const QString& title);
// "name (n).ext" for n > 0 ("archive.tar (2).gz", "README (1)", ".bashrc (1)").
QString numberedName(const QString& name, int n);

// The first of `name`, "name (1).ext", "name (2).ext", ... in `folder` that
// names no file there and is not `taken` (names promised to writes under way).
QString freePathIn(const QString& folder, const QString& name,
                   const std::function<bool(const QString& path)>& taken = {});

}  // namespace download_names
