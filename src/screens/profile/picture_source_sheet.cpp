#include "profile/picture_source_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"

namespace {
constexpr int kOptionHeight = 56;
constexpr int kHandleSpace = 28;
constexpr int kBottomSpace = 12;
constexpr int kPanelHeight = kHandleSpace + 2 * kOptionHeight + kBottomSpace;
}  // namespace

PictureSourceSheet::PictureSourceSheet(QWidget* parent)
    : BottomSheet(kPanelHeight, Qt::white, QColor::fromRgba(0xFF212121), parent) {
  setObjectName(QStringLiteral("pictureSourceSheet"));
  auto* column = new QVBoxLayout(panel());
  column->setContentsMargins(0, kHandleSpace, 0, kBottomSpace);
  column->setSpacing(0);
  m_gallery =
      buildOption(QStringLiteral("photo_library"), QStringLiteral("Choose from Gallery"), PictureSource::Gallery);
  m_camera = buildOption(QStringLiteral("camera_alt"), QStringLiteral("Take a Photo"), PictureSource::Camera);
  column->addWidget(m_gallery);
  column->addWidget(m_camera);
}

QPushButton* PictureSourceSheet::buildOption(const QString& icon, const QString& label, PictureSource source) {
  const QColor text = AppTheme::getTextColor(true);
  auto* option = new QPushButton(AppIcon::icon(icon, text, 24), label, panel());
  option->setObjectName(label);
  option->setFlat(true);
  option->setCursor(Qt::PointingHandCursor);
  option->setFixedHeight(kOptionHeight);
  option->setIconSize({24, 24});
  option->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding-left: 16px; border: none; }"));
  AppTextStyles::apply(option, AppTextStyles::text(16, QFont::Normal, text));
  connect(option, &QPushButton::clicked, this, [this, source] { closeWith(static_cast<int>(source)); });
  return option;
}

QCoro::Task<std::optional<PictureSource>> PictureSourceSheet::choose(Navigator* navigator) {
  auto* sheet = new PictureSourceSheet;
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  const QVariant result = co_await navigator->showDialog(sheet, options);
  if (!result.isValid()) co_return std::nullopt;
  co_return static_cast<PictureSource>(result.toInt());
}

QPushButton* PictureSourceSheet::option(PictureSource source) const {
  return source == PictureSource::Gallery ? m_gallery : m_camera;
}
