#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QSize>

#include "widgets/bottom_sheet.h"

class Navigator;
class QPushButton;

// Where a new profile picture comes from.
enum class PictureSource { Gallery, Camera };

// The sheet at the bottom of the own profile and of group information,
// offering "Choose from Gallery" and "Take a Photo" under its handle. Each
// screen gives it its own look: the profile's follows the theme with corners
// of 16 times its width factor; the group's lies on white with blue icons, its
// sizes following the window (horizontal ones times the width over 375,
// vertical ones times the height over 812).
class PictureSourceSheet : public BottomSheet {
  Q_OBJECT
 public:
  enum class Owner { Profile, Group };

  // `window`: the size of the window the sheet opens in.
  PictureSourceSheet(Owner owner, QSize window, QWidget* parent = nullptr);

  // Shows the sheet above `navigator`'s pages; the option chosen, or none.
  static QCoro::Task<std::optional<PictureSource>> choose(Navigator* navigator, Owner owner);

  QPushButton* option(PictureSource source) const;

 private:
  struct Sizes;
  QPushButton* buildOption(const QString& icon, const QString& label, PictureSource source, const Sizes& sizes);

  Owner m_owner;
  QPushButton* m_gallery;
  QPushButton* m_camera;
};
