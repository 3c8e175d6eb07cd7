#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

class QWidget;

// A widget as a test saw it: the grabbed picture and the file it was written to.
struct Screenshot {
  QImage image;
  QString path;

  // The colour at `point`, in the widget's own coordinates.
  QColor colourAt(QPoint point) const;
};

// Grabs `widget` and writes it to <folder>/<name>.png, so a person can look at
// what the test showed. The folder is $TAVELO_SCREENSHOT_DIR when set, else
// <build>/screenshots. Nothing when the picture could not be written, so a test
// cannot pass over a picture that is not there.
[[nodiscard]] std::optional<Screenshot> saveScreenshot(QWidget* widget, const QString& name);

// `shot` was written, reads back as the same picture size, and shows more than
// one colour (a grab of nothing drawn is all one colour).
[[nodiscard]] ::testing::AssertionResult isAPicture(const std::optional<Screenshot>& shot);
