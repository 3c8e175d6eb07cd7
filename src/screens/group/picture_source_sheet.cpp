/*
 * Builds a dialog whose two buttons end it with a fixed string each, so the caller learns the
 * choice from the result that closeWith receives. Everything is set up once in the constructor:
 * margins follow the window size passed in, and colours are read from the theme at that moment.
 */
#include "group/picture_source_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"

PictureSourceSheet::PictureSourceSheet(QSize windowSize, QWidget* parent)
    : RoundedDialog(20, parent),
      m_gallery(new QPushButton(QStringLiteral("Choose from Gallery"))),
      m_camera(new QPushButton(QStringLiteral("Take a Photo"))) {
  setObjectName(QStringLiteral("pictureSourceSheet"));
  // Margins and spacing scale with the window against 375 by 812: a window of 750 by 812 gives
  // across = 2 and down = 1, so the side margins become 32 while the top margin stays 12.
  const double across = windowSize.width() / 375.0;
  const double down = windowSize.height() / 812.0;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(qRound(16 * across), qRound(12 * down), qRound(16 * across), qRound(20 * down));
  column->setSpacing(qRound(8 * down));
  auto* handle = new QWidget;
  handle->setFixedSize(qRound(40 * across), 4);
  handle->setAttribute(Qt::WA_StyledBackground);
  handle->setStyleSheet(QStringLiteral("background: #BDBDBD; border-radius: 2px;"));
  column->addWidget(handle, 0, Qt::AlignHCenter);
  const QString entryStyle = QStringLiteral(
      "QPushButton { text-align: left; color: %1; background: transparent; border: none; padding: 12px 8px; }"
      "QPushButton:hover { background: %2; }");
  const std::pair<QPushButton*, const char*> entries[] = {{m_gallery, "photo_library"}, {m_camera, "camera_alt"}};
  for (const auto& [entry, icon] : entries) {
    entry->setIcon(AppIcon::icon(QString::fromLatin1(icon), AppTheme::blue(), 24));
    entry->setIconSize(QSize(24, 24));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setFont(AppTextStyles::text(16).font);
    entry->setStyleSheet(entryStyle.arg(AppTheme::getTextColor().name(QColor::HexArgb),
                                        AppTheme::current().hover.name(QColor::HexArgb)));
    column->addWidget(entry);
  }
  // The sheet fills a narrow window and stops growing at 560: a width of 400 gives 400, a width of
  // 1000 gives 560.
  setFixedWidth(std::min(windowSize.width(), 560));
  connect(m_gallery, &QPushButton::clicked, this, [this] { closeWith(QString::fromLatin1(kGallery)); });
  connect(m_camera, &QPushButton::clicked, this, [this] { closeWith(QString::fromLatin1(kCamera)); });
}
