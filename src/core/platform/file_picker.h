#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// Lets the user choose one file, or one image, from the computer.
class FilePicker {
 public:
  virtual ~FilePicker() = default;
  // `extensions` without dots ("pdf"); empty allows any file. nullopt when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget* parent) = 0;
  // `quality` (0–100) is what the caller would accept for a re-encoded copy;
  // the file is given as it is on disk. nullopt when cancelled.
  virtual QCoro::Task<std::optional<QString>> pickImage(int quality, QWidget* parent) = 0;
};

}  // namespace platform
