#pragma once

#include "platform/file_picker.h"

// Answers pick requests with the paths the test sets (nullopt: cancelled).
class FakeFilePicker : public platform::FilePicker {
 public:
  std::optional<QString> file;
  std::optional<QString> image;
  QStringList lastExtensions;
  int lastQuality = -1;

  QCoro::Task<std::optional<QString>> pickFile(QStringList extensions, QWidget*) override {
    lastExtensions = extensions;
    co_return file;
  }
  QCoro::Task<std::optional<QString>> pickImage(int quality, QWidget*) override {
    lastQuality = quality;
    co_return image;
  }
};
