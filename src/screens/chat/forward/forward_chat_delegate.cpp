/*
 * Lays out and paints one row of the chat list from the model's roles, keeping no state but the
 * look. Avatar and check mark are placed first, from the two row ends, and the text gets what
 * remains between them. sizeHint and the rect methods use the same look as paint, so a changed
 * size must be changed for all of them together. The check mark is drawn from a progress value, so
 * this code needs no timer of its own.
 */
#include "chat/forward/forward_chat_delegate.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "chat/forward/forward_avatar.h"
#include "chat/forward/forward_chat_list_model.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"

namespace {
constexpr double kChatAvatar = 50;
constexpr double kSidePadding = 16;
constexpr double kRowPadding = 10;
constexpr double kCheck = 24;
constexpr double kGap = 12;

// Mixes each channel, alpha included, in a straight line: progress 0 gives `from`, 1 gives `to`,
// 0.5 the middle of both.
QColor blend(const QColor& from, const QColor& to, double progress) {
  const auto mix = [progress](double a, double b) { return a + (b - a) * progress; };
  return QColor::fromRgbF(
      static_cast<float>(mix(from.redF(), to.redF())), static_cast<float>(mix(from.greenF(), to.greenF())),
      static_cast<float>(mix(from.blueF(), to.blueF())), static_cast<float>(mix(from.alphaF(), to.alphaF())));
}
}  // namespace

QSize ForwardChatDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The avatar follows the width scale and the padding the height scale. At scale 1 a row is 50 +
  // 2 * 10 = 70 high, whether or not it has a last message.
  return QSize(option.rect.width(), m_look.wi(kChatAvatar) + 2 * m_look.hi(kRowPadding));
}

QRectF ForwardChatDelegate::avatarRect(const QRect& row) const {
  const double size = m_look.w(kChatAvatar);
  // QRect::center gives a whole pixel, so 0.5 moves to that pixel's middle: a 71-high row from 0
  // has center 35 and its real middle at 35.5.
  return QRectF(row.left() + m_look.w(kSidePadding), row.center().y() + 0.5 - size / 2, size, size);
}

QRectF ForwardChatDelegate::checkRect(const QRect& row) const {
  const double size = m_look.w(kCheck);
  // QRect::right is the last pixel inside the row, so 1 is added to get the edge. A 375-wide row
  // from 0 at scale 1 puts the check at 375 - 16 - 24 = 335.
  return QRectF(row.right() + 1 - m_look.w(kSidePadding) - size, row.center().y() + 0.5 - size / 2, size, size);
}

void ForwardChatDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const QRect row = option.rect;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The tint must come first, or it would lie over the avatar and the text.
  if (index.data(ForwardChatListModel::ChosenRole).toBool())
    painter->fillRect(row, AppTheme::withOpacity(AppTheme::blue(), 0.08));

  const QRectF avatar = avatarRect(row);
  forward_avatar::paint(*painter, avatar, index.data(ForwardChatListModel::PictureRole).value<QImage>(),
                        index.data(ForwardChatListModel::InitialRole).toString());

  const QRectF check = checkRect(row);
  const double textLeft = avatar.right() + m_look.w(kGap);
  // In that 375-wide row the text starts at 16 + 50 + 12 = 78 and is 335 - 12 - 78 = 245 wide. A
  // very narrow row gives 0 rather than a negative width.
  const double textWidth = std::max(0.0, check.left() - m_look.w(kGap) - textLeft);
  const TextStyle titleStyle = AppTextStyles::text(m_look.w(16), QFont::Medium, theme.bodyText);
  const TextStyle lastStyle = AppTextStyles::text(m_look.w(13), QFont::Normal, theme.secondaryText);
  const QFontMetricsF titleMetrics(titleStyle.font);
  const QFontMetricsF lastMetrics(lastStyle.font);
  const QString title = index.data(ForwardChatListModel::TitleRole).toString();
  const QString last = index.data(ForwardChatListModel::LastMessageRole).toString();
  // The last message stays on one line: line breaks in it read as blanks.
  const QString lastLine = QString(last).replace(QLatin1Char('\n'), QLatin1Char(' '));
  const double gap = m_look.h(3);
  // Title and last message are centered as one block; without a last message the title alone sits
  // in the middle.
  const double blockHeight = titleMetrics.height() + (last.isEmpty() ? 0 : gap + lastMetrics.height());
  double top = row.center().y() + 0.5 - blockHeight / 2;
  painter->setFont(titleStyle.font);
  painter->setPen(titleStyle.color);
  painter->drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    titleMetrics.elidedText(title, Qt::ElideRight, textWidth));
  if (!last.isEmpty()) {
    top += titleMetrics.height() + gap;
    painter->setFont(lastStyle.font);
    painter->setPen(lastStyle.color);
    painter->drawText(QRectF(textLeft, top, textWidth, lastMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      lastMetrics.elidedText(lastLine, Qt::ElideRight, textWidth));
  }

  // The check mark moves between its two looks as CheckProgressRole does.
  const double progress = std::clamp(index.data(ForwardChatListModel::CheckProgressRole).toDouble(), 0.0, 1.0);
  const double stroke = std::max(1.5, m_look.w(2));
  const QColor outline = blend(AppTheme::grey(), AppTheme::blue(), progress);
  QColor fill = AppTheme::blue();
  // At progress 0 the fill is fully transparent, which leaves just the grey ring.
  fill.setAlphaF(static_cast<float>(progress));
  painter->setPen(QPen(outline, stroke));
  painter->setBrush(fill);
  // A pen paints half its width on either side of the path, so the circle shrinks by half a stroke
  // to keep the ring inside checkRect.
  painter->drawEllipse(check.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
  if (progress > 0) {
    QColor tick = Qt::white;
    tick.setAlphaF(static_cast<float>(progress));
    QPen tickPen(tick, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(tickPen);
    painter->setBrush(Qt::NoBrush);
    const double s = check.width();
    QPainterPath mark;
    // The points are shares of the check's size, so the tick scales with it. At 24 it runs from
    // about (6.5, 12.5) down to (10.3, 16.1) and up to (17.5, 8.6).
    mark.moveTo(check.left() + s * 0.27, check.top() + s * 0.52);
    mark.lineTo(check.left() + s * 0.43, check.top() + s * 0.67);
    mark.lineTo(check.left() + s * 0.73, check.top() + s * 0.36);
    painter->drawPath(mark);
  }
  painter->restore();
}
