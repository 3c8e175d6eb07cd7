#pragma once

#include <QString>

class QByteArray;
class QSaveFile;

// Writing a QSaveFile whole and committing it only when every byte written to
// it is on disk.
namespace save_file {

// Writes all of `bytes`. A write that stops short (a file-size limit reached
// midway) is taken up again for the rest, so that a failure comes with the
// system's reason, never a silent gap; false when some byte could not be
// written (failureReason() tells why).
bool writeAll(QSaveFile& file, const QByteArray& bytes);

// QSaveFile::commit() renames the new file into place even when only the
// flush of its last buffered bytes failed (a full disk, a file-size limit),
// which leaves a short or empty file where the old one was. This flushes
// first and commits only then; false, with the old file left as it was, when
// either fails: failureReason() tells why, and the new file goes with
// cancelWriting() or the QSaveFile.
bool commitFlushed(QSaveFile& file);

// Why the last writeAll() or commitFlushed() of `file` failed, in the
// system's words ("File too large", "No space left on device"). Qt has none
// for a flush that put only part of its bytes on disk: the system accepted
// that part and refused nothing yet. The rest is then offered once more, and
// the system's refusal of it (errno) is the reason. Call it right after the
// failure, before anything else writes `file`.
QString failureReason(QSaveFile& file);

}  // namespace save_file
