#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/bottom_sheet.h"

class Navigator;
class QPushButton;

// Where a new profile picture comes from.
enum class PictureSource { Gallery, Camera };

// The sheet at the bottom of the own profile offering "Choose from Gallery"
// and "Take a Photo" under its handle.
class PictureSourceSheet : public BottomSheet {
  Q_OBJECT
 public:
  explicit PictureSourceSheet(QWidget* parent = nullptr);

  // Shows the sheet above `navigator`'s pages; the option chosen, or none.
  static QCoro::Task<std::optional<PictureSource>> choose(Navigator* navigator);

  QPushButton* option(PictureSource source) const;

 private:
  QPushButton* buildOption(const QString& icon, const QString& label, PictureSource source);

  QPushButton* m_gallery;
  QPushButton* m_camera;
};
