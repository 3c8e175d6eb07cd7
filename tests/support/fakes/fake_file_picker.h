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
    std::optional<QString> copy = file;  // a member named in co_return would be moved out
    co_return copy;
  }
  QCoro::Task<std::optional<QString>> pickImage(int quality, QWidget*) override {
    lastQuality = quality;
    std::optional<QString> copy = image;
    co_return copy;
  }
};
