#include "lists/device_card_delegate.h"

#include <algorithm>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "lists/device_list_model.h"
#include "lists/device_list_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"

namespace {
const QColor kCardRed = QColor::fromRgba(0xFFE16B6B);
constexpr int kMargin = 8;
constexpr int kDeviceCardPadding = 12;
constexpr int kAvatar = 44;
constexpr int kLogoutWidth = 72;
constexpr int kLogoutHeight = 32;
constexpr int kChipWidth = 64;

// The keys that press the keyboard's current card's "Logout", its one button.
const QList<int> kDeviceLogoutKeys{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Select, Qt::Key_Delete};

QRect cardOf(const QRect& row) { return row.adjusted(kMargin * 2, kMargin / 2, -kMargin * 2, -kMargin / 2); }

void drawText(QPainter* painter, const QRect& box, const QString& text, const TextStyle& style) {
  painter->setFont(style.font);
  painter->setPen(style.color);
  painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(style.font).elidedText(text, Qt::ElideRight, box.width()));
}
}  // namespace

DeviceCardDelegate::DeviceCardDelegate(const DeviceListModel* model, std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_now(std::move(now)) {}

QSize DeviceCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  // The card's four lines share its height evenly: it grows once the largest
  // of them, at a large font scale, no longer fits in a quarter of it.
  const int line = QFontMetrics(AppTextStyles::text(15, QFont::Bold).font).height();
  const int height = std::max(kCardHeight, kMargin + 2 * kDeviceCardPadding + 4 * line);
  // No width of its own: a card is as wide as the list shows it, so a width
  // measured before the scroll bar came can never make the list scroll sideways.
  return {0, height};
}

QRect DeviceCardDelegate::logoutRect(const QRect& rowRect) {
  const QRect card = cardOf(rowRect);
  return {card.right() - kDeviceCardPadding - kLogoutWidth, card.center().y() - kLogoutHeight / 2, kLogoutWidth,
          kLogoutHeight};
}

void DeviceCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.row() >= m_model->rowCount()) return;
  const DeviceModel& device = m_model->deviceAt(index.row());
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect card = cardOf(option.rect);
  QPainterPath outline;
  outline.addRoundedRect(QRectF(card), 12, 12);
  painter->fillPath(outline, AppTheme::getBackgroundColor(true));
  painter->strokePath(outline, QPen(AppTheme::current().divider, 1));

  const QColor tint = device.isActive ? AppTheme::blue() : AppTheme::grey();
  const QRectF avatar(card.left() + kDeviceCardPadding, card.center().y() - kAvatar / 2.0, kAvatar, kAvatar);
  painter->setPen(Qt::NoPen);
  painter->setBrush(AppTheme::withOpacity(tint, 0.12));
  painter->drawEllipse(avatar);
  AppIcon::paint(*painter, avatar, device_list_rules::getDeviceIcon(device.deviceType, device.deviceName), tint, 24);

  const QRect logout = logoutRect(option.rect);
  int textRight = logout.left() - kDeviceCardPadding;
  if (device.isCurrentDevice) {
    const QRect chip(logout.left() - kDeviceCardPadding / 2 - kChipWidth, card.center().y() - 12, kChipWidth, 24);
    const QColor chipColour = device.isActive ? AppTheme::blue() : AppTheme::grey();
    painter->setBrush(AppTheme::withOpacity(chipColour, 0.15));
    painter->drawRoundedRect(chip, 12, 12);
    painter->setFont(AppTextStyles::text(12, QFont::DemiBold).font);
    painter->setPen(chipColour);
    painter->drawText(chip, Qt::AlignCenter, device.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    textRight = chip.left() - kDeviceCardPadding / 2;
  }
  painter->setFont(AppTextStyles::text(14, QFont::DemiBold).font);
  painter->setPen(kCardRed);
  painter->drawText(logout, Qt::AlignCenter, QStringLiteral("Logout"));

  const int left = static_cast<int>(avatar.right()) + kDeviceCardPadding;
  const int lineHeight = (card.height() - 2 * kDeviceCardPadding) / 4;
  const QColor primary = AppTheme::getTextColor();
  const QColor secondary = AppTheme::getTextColor(false);
  const auto line = [&](int number) {
    return QRect(left, card.top() + kDeviceCardPadding + number * lineHeight, textRight - left, lineHeight);
  };
  drawText(painter, line(0), device.deviceName,
           AppTextStyles::text(15, device.isCurrentDevice ? QFont::Bold : QFont::Medium, primary));
  drawText(painter, line(1), QStringLiteral("Type : ") + device.deviceType,
           AppTextStyles::text(12, QFont::Normal, secondary));
  drawText(painter, line(2), QStringLiteral("DeviceId : ") + device.deviceId,
           AppTextStyles::text(12, QFont::Normal, secondary));
  if (device.isCurrentDevice)
    drawText(painter, line(3), QStringLiteral("Current login"), AppTextStyles::text(12, QFont::Bold, AppTheme::blue()));
  else
    drawText(painter, line(3),
             QStringLiteral("Last active : ") + device_list_rules::formatDateTime(device.lastActivityTime, m_now()),
             AppTextStyles::text(12, QFont::Normal, secondary));
  if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, QRectF(card), 12);
  painter->restore();
}

bool DeviceCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) || !kDeviceLogoutKeys.contains(key->key())) return false;
    emit logoutClicked(index.row());
    return true;
  }
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton || !logoutRect(option.rect).contains(mouse->position().toPoint())) return false;
  emit logoutClicked(index.row());
  return true;
}
