/*
 * Both public picks only choose a name filter; the shared pick() runs the dialog and yields no
 * value without an accepted file.
 */
#pragma once

#include "platform/file_picker.h"

namespace platform {

// Picking through the open-file dialog.
class DialogFilePicker : public FilePicker {
 public:
  QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget* parent) override;
  // `quality` is ignored here.
  QCoro::Task<std::optional<QString>> pickImage(int quality, QWidget* parent) override;

 private:
  static QCoro::Task<std::optional<QString>> pick(QString nameFilter, QWidget* parent);
};

}  // namespace platform
