/*
 * Builds a bottom sheet with two buttons and turns the one tapped into a PictureSource. choose()
 * is the way in: it shows the sheet, waits for it to close and reads back the number the button
 * gave to closeWith(). Sizes is worked out from the owner and the window before anything else,
 * because the base class needs the panel's height in its constructor.
 */
#include "profile/picture_source_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "profile/profile_rules.h"

struct PictureSourceSheet::Sizes {
  double horizontal = 1;  // factor of horizontal sizes
  double vertical = 1;    // factor of vertical sizes

  int across(double size) const { return qRound(size * horizontal); }
  int down(double size) const { return qRound(size * vertical); }
  // Top margin, two options and bottom margin: 28 + 2 * 56 + 12 = 152 at a factor of 1. Each part
  // is rounded by itself, as in the layout, so the sum fits exactly; a change to a margin or an
  // option's height belongs here too.
  int panelHeight() const { return down(28) + 2 * down(56) + down(12); }

  static Sizes of(Owner owner, QSize window) {
    // An empty window also gets factors of 1, which keeps the sheet from shrinking to nothing. For
    // a group in a window of 750 by 812, across(20) is 40 and down(56) stays 56.
    if (owner == Owner::Profile || window.isEmpty()) return {};
    return {window.width() / 375.0, window.height() / 812.0};
  }
};

PictureSourceSheet::PictureSourceSheet(Owner owner, QSize window, QWidget* parent)
    : BottomSheet(Sizes::of(owner, window).panelHeight(), Qt::white,
                  owner == Owner::Group ? QColor(Qt::white) : QColor::fromRgba(0xFF212121), parent),
      m_owner(owner) {
  setObjectName(QStringLiteral("pictureSourceSheet"));
  const Sizes sizes = Sizes::of(owner, window);
  // For the profile all factors in `sizes` are 1, so its corners take their width factor from the
  // rules instead.
  setCornerRadius(owner == Owner::Profile ? 16 * profile_rules::widthFactor(window.width()) : sizes.across(20));
  auto* column = new QVBoxLayout(panel());
  column->setContentsMargins(0, sizes.down(28), 0, sizes.down(12));
  column->setSpacing(0);
  m_gallery = buildOption(QStringLiteral("photo_library"), QStringLiteral("Choose from Gallery"),
                          PictureSource::Gallery, sizes);
  m_camera = buildOption(QStringLiteral("camera_alt"), QStringLiteral("Take a Photo"), PictureSource::Camera, sizes);
  column->addWidget(m_gallery);
  column->addWidget(m_camera);
}

// Reads m_owner, so it may be called only once that member is set.
QPushButton* PictureSourceSheet::buildOption(const QString& icon, const QString& label, PictureSource source,
                                             const Sizes& sizes) {
  // The group's sheet is white in both themes, so its text is the light theme's.
  const QColor text = m_owner == Owner::Group ? AppTheme::withOpacity(Qt::black, 0.87) : AppTheme::getTextColor(true);
  const QColor iconColour = m_owner == Owner::Group ? AppTheme::blue() : text;
  // Icons and letters are heights: they follow the window's height.
  const int iconSize = sizes.down(24);
  auto* option = new QPushButton(AppIcon::icon(icon, iconColour, iconSize), label, panel());
  option->setObjectName(label);
  option->setFlat(true);
  option->setCursor(Qt::PointingHandCursor);
  option->setFixedHeight(sizes.down(56));
  option->setIconSize({iconSize, iconSize});
  // The colour in the rule too: the application's rule for flat buttons would win over the palette.
  option->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: %1px; border: none; color: %2; }")
                            .arg(sizes.across(16))
                            .arg(text.name(QColor::HexArgb)));
  AppTextStyles::apply(option, AppTextStyles::text(16 * sizes.vertical, QFont::Normal, text));
  connect(option, &QPushButton::clicked, this, [this, source] { closeWith(static_cast<int>(source)); });
  return option;
}

QCoro::Task<std::optional<PictureSource>> PictureSourceSheet::choose(Navigator* navigator, Owner owner) {
  auto* sheet = new PictureSourceSheet(owner, navigator->window()->size());
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  // Closing without a choice gives an invalid result. This has to be tested before toInt(), which
  // would return 0 for it, and 0 is Gallery.
  if (!result.isValid()) co_return std::nullopt;
  co_return static_cast<PictureSource>(result.toInt());
}

QPushButton* PictureSourceSheet::option(PictureSource source) const {
  return source == PictureSource::Gallery ? m_gallery : m_camera;
}
