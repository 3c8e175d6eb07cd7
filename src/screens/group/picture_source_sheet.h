#pragma once

#include "widgets/rounded_dialog.h"

class QPushButton;

// Where a new group picture comes from: "Choose from Gallery" or "Take a
// Photo". Closes with the source chosen (kGallery or kCamera), or nothing.
class PictureSourceSheet : public RoundedDialog {
  Q_OBJECT
 public:
  static constexpr const char* kGallery = "gallery";
  static constexpr const char* kCamera = "camera";

  // Sized for a window of `windowSize`.
  explicit PictureSourceSheet(QSize windowSize, QWidget* parent = nullptr);

  QPushButton* galleryEntry() const { return m_gallery; }
  QPushButton* cameraEntry() const { return m_camera; }

 private:
  QPushButton* m_gallery;
  QPushButton* m_camera;
};
