/*
 * Builds a bottom sheet with two entries from one helper, which sizes icon and text by the
 * window's width. Both entries close the sheet with the same empty value, so the result does not
 * tell which was pressed; whoever needs to know listens to the buttons themselves.
 */
#include "chat/deleted_message_sheet.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "chat/chat_detail_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/notice_kind.h"

namespace {

// The style rule writes the colour with its alpha, which name() without a format would drop.
QPushButton* deletedSheetEntry(const QString& name, const QString& icon, const QString& label, const QColor& colour,
                               int windowWidth, QWidget* parent) {
  // Rounded once and used for both drawing the icon and showing it, so the two sizes agree.
  const int iconEdge = wholePixelSize(AppIcon::scaledSize(windowWidth, 24));
  auto* button = new QPushButton(AppIcon::icon(icon, colour, iconEdge), label, parent);
  button->setObjectName(name);
  button->setIconSize({iconEdge, iconEdge});
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // The colour in the rule too: the application's rule for flat buttons would win over the palette.
  button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 16px; border: none; color: %1; }")
                            .arg(colour.name(QColor::HexArgb)));
  AppTextStyles::apply(
      button, AppTextStyles::text(chat_detail_rules::responsiveTextSize(13, windowWidth), QFont::Normal, colour));
  return button;
}

}  // namespace

// The entries are created inside panel(), which works in the initialisers because the base class
// is constructed before the members.
DeletedMessageSheet::DeletedMessageSheet(int windowWidth, QWidget* parent)
    : BottomSheet(0, AppTheme::lightTheme().surface, AppTheme::darkTheme().surface, parent),
      m_delete(deletedSheetEntry(QStringLiteral("deleteMessage"), QStringLiteral("delete_forever"),
                                 QStringLiteral("Delete Message"), noticeColour(NoticeKind::Failure), windowWidth,
                                 panel())),
      m_cancel(deletedSheetEntry(QStringLiteral("cancel"), QStringLiteral("close"), QStringLiteral("Cancel"),
                                 AppTheme::getTextColor(true), windowWidth, panel())) {
  setObjectName(QStringLiteral("deletedMessageSheet"));
  auto* column = new QVBoxLayout(panel());
  // Below the drag handle, and clear of the window's bottom edge.
  column->setContentsMargins(0, 28, 0, 12);
  column->setSpacing(0);
  column->addWidget(m_delete);
  column->addWidget(m_cancel);
  for (QPushButton* entry : {m_delete, m_cancel})
    connect(entry, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
}
