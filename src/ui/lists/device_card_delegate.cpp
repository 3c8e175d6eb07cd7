/*
 * Lays out, paints and hit-tests one device session per row as a card with a single button. The
 * geometry comes from a few static functions that measuring, painting and mouse handling share, so
 * what is drawn and what can be clicked stay in step. Measuring and painting also build the same
 * list of texts and wrap it with the same helper, so a row is as high as its texts need. Devices
 * are looked up in the model by row number, so an index must come from that model or number its
 * rows alike.
 */
#include "lists/device_card_delegate.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include "lists/device_list_model.h"
#include "lists/device_list_rules.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"
#include "look/notice_kind.h"
#include "widgets/keyboard_focus.h"

namespace {
constexpr int kMargin = 8;
constexpr int kDeviceCardPadding = 12;
constexpr int kAvatar = 44;
constexpr int kLogoutWidth = 72;
constexpr int kLogoutHeight = 32;
constexpr int kChipWidth = 64;

// The card stands 16 in from each side and 4 from the top and bottom of its row, which leaves 8
// between neighbours. A row of 400 by 112 holds a card of 368 by 104.
QRect cardOf(const QRect& row) { return row.adjusted(kMargin * 2, kMargin / 2, -kMargin * 2, -kMargin / 2); }

// One of the card's texts laid out in `width`: it wraps at word boundaries,
// and an id longer than the line breaks between any two characters.
struct CardLine {
  // Held by pointer because a QTextLayout cannot be copied or moved, while a CardLine is returned
  // by value and pushed into a vector.
  std::unique_ptr<QTextLayout> layout;
  QColor colour;
  qreal height = 0;
};

CardLine layOutLine(const QString& text, const TextStyle& style, int width) {
  CardLine line;
  line.layout = std::make_unique<QTextLayout>(text, style.font);
  line.colour = style.color;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  line.layout->setTextOption(option);
  line.layout->beginLayout();
  for (QTextLine next = line.layout->createLine(); next.isValid(); next = line.layout->createLine()) {
    // A line needs its width before its height is known, so this comes ahead of the position and
    // the running sum. The floor of 1 keeps a column without room from giving a zero or negative
    // width.
    next.setLineWidth(std::max(width, 1));
    next.setPosition(QPointF(0, line.height));
    line.height += next.height();
  }
  line.layout->endLayout();
  return line;
}

}  // namespace

// The model is borrowed and must outlive the delegate. The clock is called whenever the texts of a
// session other than the current one are built, so it must not be an empty function.
DeviceCardDelegate::DeviceCardDelegate(const DeviceListModel* model, std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model), m_now(std::move(now)) {}

// In a row 400 wide the column starts at 84 and the button at 299. Another device's column ends 12
// before the button, 203 wide; the current one also gives up 64 for the chip and 6 on either side
// of it, leaving 139. The width never falls below 1.
QRect DeviceCardDelegate::textColumn(const QRect& rowRect, bool current) {
  const QRect card = cardOf(rowRect);
  const QRect logout = logoutRect(rowRect);
  const int left = card.left() + kDeviceCardPadding + kAvatar + kDeviceCardPadding;
  const int right = current ? logout.left() - kDeviceCardPadding / 2 - kChipWidth - kDeviceCardPadding / 2
                            : logout.left() - kDeviceCardPadding;
  return {left, card.top() + kDeviceCardPadding, std::max(1, right - left), card.height() - 2 * kDeviceCardPadding};
}

std::vector<DeviceCardDelegate::Text> DeviceCardDelegate::textsOf(const DeviceModel& device) const {
  const QColor primary = AppTheme::getTextColor();
  const QColor secondary = AppTheme::getTextColor(false);
  std::vector<Text> texts{
      {device.deviceName, AppTextStyles::text(15, device.isCurrentDevice ? QFont::Bold : QFont::Medium, primary)},
      {QStringLiteral("Type : ") + device.deviceType, AppTextStyles::text(12, QFont::Normal, secondary)},
      {QStringLiteral("DeviceId : ") + device.deviceId, AppTextStyles::text(12, QFont::Normal, secondary)}};
  if (device.isCurrentDevice)
    texts.push_back({QStringLiteral("Current login"), AppTextStyles::text(12, QFont::Bold, AppTheme::blue())});
  else
    texts.push_back(
        {QStringLiteral("Last active : ") + device_list_rules::formatDateTime(device.lastActivityTime, m_now()),
         AppTextStyles::text(12, QFont::Normal, secondary)});
  return texts;
}

QSize DeviceCardDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // No width of its own: a card is as wide as the list shows it, so a width
  // measured before the scroll bar came can never make the list scroll
  // sideways. Its height is its texts', wrapped in that width, or the usual
  // card's when they take less.
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  // Without a view there is no width to wrap in, and a row past the model's end has no device to
  // measure; both get the usual height.
  if (!view || index.row() >= m_model->rowCount()) return {0, kCardHeight};
  const DeviceModel& device = m_model->deviceAt(index.row());
  const QRect column = textColumn(QRect(0, 0, view->viewport()->width(), kCardHeight), device.isCurrentDevice);
  qreal texts = 0;
  for (const Text& text : textsOf(device)) texts += layOutLine(text.text, text.style, column.width()).height;
  // The margin and the two paddings added here are what cardOf() and textColumn() take off again,
  // so the column is at least as high as the texts. Texts of 75.2 round up to 76 and need 108, so
  // the card stays at 112; texts of 120 need 152.
  return {0, std::max(kCardHeight, kMargin + 2 * kDeviceCardPadding + int(std::ceil(texts)))};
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
  // This also holds for the chip further down, which is filled without an outline because no pen
  // has been set in between.
  painter->setPen(Qt::NoPen);
  painter->setBrush(AppTheme::withOpacity(tint, 0.12));
  painter->drawEllipse(avatar);
  AppIcon::paint(*painter, avatar, device_list_rules::getDeviceIcon(device.deviceType, device.deviceName), tint, 24);

  const QRect logout = logoutRect(option.rect);
  if (device.isCurrentDevice) {
    // Fills the gap that textColumn() leaves for the current device; a change to the chip's width
    // or spacing has to be made in both.
    const QRect chip(logout.left() - kDeviceCardPadding / 2 - kChipWidth, card.center().y() - 12, kChipWidth, 24);
    const QColor chipColour = device.isActive ? AppTheme::blue() : AppTheme::grey();
    painter->setBrush(AppTheme::withOpacity(chipColour, 0.15));
    painter->drawRoundedRect(chip, 12, 12);
    painter->setFont(AppTextStyles::text(12, QFont::DemiBold).font);
    painter->setPen(chipColour);
    painter->drawText(chip, Qt::AlignCenter, device.isActive ? QStringLiteral("Active") : QStringLiteral("Inactive"));
  }
  painter->setFont(AppTextStyles::text(14, QFont::DemiBold).font);
  painter->setPen(noticeColour(NoticeKind::Failure));
  painter->drawText(logout, Qt::AlignCenter, QStringLiteral("Logout"));

  // The texts one under the other, the block centred in the card.
  const QRect column = textColumn(option.rect, device.isCurrentDevice);
  // All texts are laid out before the first is drawn, since centring the block needs its total
  // height.
  std::vector<CardLine> lines;
  qreal height = 0;
  for (const Text& text : textsOf(device)) {
    lines.push_back(layOutLine(text.text, text.style, column.width()));
    height += lines.back().height;
  }
  // Texts 60 high in a column of 80 start 10 down; a block higher than the column starts at its
  // top, and the clip below cuts what would run out of the card.
  qreal y = column.top() + std::max(0.0, (column.height() - height) / 2);
  painter->setClipRect(card);
  for (const CardLine& line : lines) {
    painter->setPen(line.colour);
    line.layout->draw(painter, QPointF(column.left(), y));
    y += line.height;
  }
  painter->setClipping(false);
  if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, QRectF(card), 12);
  painter->restore();
}

// Returning true marks the event as used. KeyboardListView offers a key here before handling it
// itself, so false lets the arrows still move the current row. A mouse release counts only for the
// left button inside logoutRect(), the same rectangle the caption is painted in.
bool DeviceCardDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (event->type() == QEvent::KeyPress) {
    // The keyboard's current card: a press or Delete is its one button, "Logout".
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!pressesFocused(key) && !deletesFocused(key)) return false;
    emit logoutClicked(index.row());
    return true;
  }
  if (event->type() != QEvent::MouseButtonRelease) return false;
  const auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton || !logoutRect(option.rect).contains(mouse->position().toPoint())) return false;
  emit logoutClicked(index.row());
  return true;
}
