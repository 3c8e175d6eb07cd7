#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "records/message_model.h"

// The names under which a message's file is saved on this computer. A name
// from the service is never trusted as a path: only its last component is
// used, so a file always lands directly in the folder chosen for it.
namespace download_names {

// The longest name the file systems here take: 255 bytes in UTF-8.
constexpr qsizetype kLongestNameBytes = 255;

// The last component of `name` on "/" and "\" alike; "" for ".", ".." and a
// name that ends with a separator. Control characters become "_"; invisible
// format characters are dropped (withoutInvisibleFormatting()), and a name too
// long to save is shortened (fittedName()).
QString lastComponent(const QString& name);

// `name` without Unicode's invisible format characters (category Cf: the
// bidirectional marks and controls U+200E, U+200F, U+202A–U+202E and
// U+2066–U+2069, zero-width characters, soft hyphens, tags), with which
// "\u202Egpj.exe" would read as "exe.jpg".
QString withoutInvisibleFormatting(const QString& name);

// A file's name as it is shown: without invisible format characters, and
// isolated so that it cannot reorder the text around it.
QString shownName(const QString& name);

// `name` shortened to at most `maxBytes` bytes of UTF-8: the stem is cut at a
// grapheme boundary and the extension kept; a name whose extension leaves no
// room for a stem is cut as a whole.
QString fittedName(const QString& name, qsizetype maxBytes = kLongestNameBytes);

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
// names no file there and is not `taken` (names promised to writes under way),
// each shortened so that it, number and all, still fits the file system.
QString freePathIn(const QString& folder, const QString& name,
                   const std::function<bool(const QString& path)>& taken = {});

}  // namespace download_names
