#pragma once

class QByteArray;
class QSaveFile;

// Writing a QSaveFile whole and committing it only when every byte written to
// it is on disk.
namespace save_file {

// Writes all of `bytes`. A write that stops short (a file-size limit reached
// midway) is taken up again for the rest, so that a failure comes with the
// system's reason in errorString() ("File too large"), never a silent gap;
// false when some byte could not be written.
bool writeAll(QSaveFile& file, const QByteArray& bytes);

// QSaveFile::commit() renames the new file into place even when only the
// flush of its last buffered bytes failed (a full disk, a file-size limit),
// which leaves a short or empty file where the old one was. This flushes
// first and commits only then; false, with the old file left as it was, when
// either fails: errorString() tells why, and the new file goes with
// cancelWriting() or the QSaveFile.
bool commitFlushed(QSaveFile& file);

}  // namespace save_file
