#include "lists/message_bubble_delegate.h"

#include <QListView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include "lists/message_list_model.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "support/clock.h"

namespace {

constexpr int kSide = 12;     // space between a bubble and the view's edge
constexpr int kRowGap = 4;    // above and below each bubble
constexpr int kPadding = 10;  // inside a bubble
constexpr int kChipGap = 8;
constexpr int kQuoteBar = 4;
constexpr double kRadius = 10;

struct BubbleFonts {
  QFont text = AppTextStyles::text(15).font;
  QFont deleted = [] {
    QFont font = AppTextStyles::text(13).font;
    font.setItalic(true);
    return font;
  }();
  QFont time = AppTextStyles::text(11).font;
  QFont edited = [] {
    QFont font = AppTextStyles::text(9).font;
    font.setItalic(true);
    return font;
  }();
  QFont quoteSender = AppTextStyles::text(12, QFont::Bold).font;
  QFont quoteText = AppTextStyles::text(12).font;
  QFont chip = AppTextStyles::text(16 * 0.7, QFont::Medium).font;
};

const QString kDeletedText = QStringLiteral("This message was deleted");

QString replySender(const QModelIndex& index) {
  const QString name = index.data(MessageListModel::ReplySenderRole).toString();
  return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

}  // namespace

MessageBubbleDelegate::MessageBubbleDelegate(QListView* view) : QStyledItemDelegate(view), m_view(view) {}

QString MessageBubbleDelegate::formatDateForSeparator(const QDate& day, const QDate& today) {
  const qint64 days = day.daysTo(today);
  if (days == 0) return QStringLiteral("TODAY");
  if (days == 1) return QStringLiteral("YESTERDAY");
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("d/MMM/yyyy"));
}

MessageBubbleDelegate::Layout MessageBubbleDelegate::layoutFor(const QModelIndex& index, int width) const {
  const BubbleFonts fonts;
  Layout layout;
  int y = kRowGap;
  if (index.data(MessageListModel::DateSeparatorDayRole).isValid()) {
    const int height = QFontMetrics(fonts.chip).height() + 8;
    layout.chip = QRect(0, kChipGap, width, height);
    y = layout.chip.bottom() + 1 + kChipGap;
  }

  const bool deleted = index.data(MessageListModel::DeletedRole).toBool();
  const bool mine = index.data(MessageListModel::MineRole).toBool();
  const int maxBubble = int(width * (width > 768 ? 0.6 : 0.75));
  const int maxContent = std::max(40, maxBubble - 2 * kPadding);

  int contentWidth = 0;
  int contentHeight = 0;
  const bool quoted = !deleted && (index.data(MessageListModel::ReplyToIdRole).isValid() ||
                                   !index.data(MessageListModel::ReplySenderRole).toString().isEmpty());
  if (quoted) {
    const int height = QFontMetrics(fonts.quoteSender).height() + QFontMetrics(fonts.quoteText).height() + 8;
    layout.quote = QRect(0, 0, maxContent, height);
    contentWidth = std::min(maxContent, 160);
    contentHeight = height + 6;
  }

  layout.shownText = deleted ? kDeletedText : index.data(MessageListModel::TextRole).toString();
  if (!layout.shownText.isEmpty()) {
    const QFont& font = deleted ? fonts.deleted : fonts.text;
    const QRect measured =
        QFontMetrics(font).boundingRect(QRect(0, 0, maxContent, 1 << 20), Qt::TextWordWrap, layout.shownText);
    layout.text = QRect(0, contentHeight, std::min(maxContent, measured.width()), measured.height());
    contentWidth = std::max(contentWidth, layout.text.width());
    contentHeight += measured.height() + 4;
  }

  const QString time = index.data(MessageListModel::TimeTextRole).toString();
  int footerWidth = QFontMetrics(fonts.time).horizontalAdvance(time);
  if (index.data(MessageListModel::EditedRole).toBool())
    footerWidth += QFontMetrics(fonts.edited).horizontalAdvance(QStringLiteral("Edited")) + 6;
  const int footerHeight = QFontMetrics(fonts.time).height();
  contentWidth = std::min(maxContent, std::max(contentWidth, footerWidth));
  layout.footer = QRect(0, contentHeight, contentWidth, footerHeight);
  contentHeight += footerHeight;

  const int bubbleWidth = contentWidth + 2 * kPadding;
  const int left = mine ? width - kSide - bubbleWidth : kSide;
  layout.bubble = QRect(left, y, bubbleWidth, contentHeight + 2 * kPadding);
  const QPoint inside = layout.bubble.topLeft() + QPoint(kPadding, kPadding);
  if (quoted) layout.quote = QRect(inside + layout.quote.topLeft(), QSize(contentWidth, layout.quote.height()));
  if (!layout.text.isNull()) layout.text = layout.text.translated(inside);
  layout.footer = layout.footer.translated(inside);
  layout.height = layout.bubble.bottom() + 1 + kRowGap;
  return layout;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int width = m_view->viewport()->width();
  return {width, layoutFor(index, width).height};
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const BubbleFonts fonts;
  const Layout layout = layoutFor(index, option.rect.width());
  const bool deleted = index.data(MessageListModel::DeletedRole).toBool();
  const bool mine = index.data(MessageListModel::MineRole).toBool();

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->translate(option.rect.topLeft());

  if (!layout.chip.isNull()) {
    const QString label = formatDateForSeparator(index.data(MessageListModel::DateSeparatorDayRole).toDate(),
                                                 Clock::current().now().toLocalTime().date());
    const int labelWidth = QFontMetrics(fonts.chip).horizontalAdvance(label) + 24;
    const QRect chip(layout.chip.center().x() - labelWidth / 2, layout.chip.top(), labelWidth, layout.chip.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.dark ? AppTheme::withOpacity(QColor::fromRgba(0xFF424242), 0.8)
                                 : QColor::fromRgba(0xFFE1F4F3));
    painter->drawRoundedRect(chip, 8 * 0.7, 8 * 0.7);
    painter->setPen(AppTheme::getTextColor());
    painter->setFont(fonts.chip);
    painter->drawText(chip, Qt::AlignCenter, label);
  }

  // The bubble, with the square corner on the sender's side at the bottom.
  QColor fill = mine ? (theme.dark ? QColor::fromRgba(0xFF005C4B) : QColor::fromRgba(0xFFD9FDD3))
                     : (theme.dark ? theme.surface : QColor(Qt::white));
  if (deleted) fill = theme.dark ? QColor::fromRgba(0xFF424242) : AppTheme::grey();
  if (option.state & QStyle::State_Selected) fill = AppTheme::withOpacity(fill, theme.dark ? 0.5 : 0.4);
  const QRectF bubble = layout.bubble;
  QPainterPath path;
  path.addRoundedRect(bubble, kRadius, kRadius);
  const QRectF corner = mine ? QRectF(bubble.right() - kRadius, bubble.bottom() - kRadius, kRadius, kRadius)
                             : QRectF(bubble.left(), bubble.bottom() - kRadius, kRadius, kRadius);
  QPainterPath square;
  square.addRect(corner);
  path = path.united(square);
  painter->setPen(Qt::NoPen);
  painter->setBrush(AppTheme::withOpacity(Qt::black, theme.dark ? 0.2 : 0.08));
  painter->drawPath(path.translated(0, 1));
  painter->setBrush(fill);
  painter->drawPath(path);

  const QColor textColor = deleted ? AppTheme::withOpacity(Qt::white, 0.7) : (theme.dark ? Qt::white : Qt::black);
  if (!layout.quote.isNull()) {
    const QRect quote = layout.quote;
    painter->setBrush(AppTheme::withOpacity(Qt::black, theme.dark ? 0.2 : 0.05));
    painter->drawRoundedRect(quote, 4, 4);
    painter->fillRect(QRect(quote.left(), quote.top(), kQuoteBar, quote.height()),
                      mine ? AppTheme::withOpacity(Qt::white, 0.8) : AppTheme::blue());
    const QRect lines = quote.adjusted(kQuoteBar + 6, 4, -6, -4);
    const int senderHeight = QFontMetrics(fonts.quoteSender).height();
    painter->setFont(fonts.quoteSender);
    painter->setPen(mine ? (theme.dark ? AppTheme::withOpacity(Qt::white, 0.9) : AppTheme::withOpacity(Qt::black, 0.87))
                         : AppTheme::blue());
    painter->drawText(QRect(lines.left(), lines.top(), lines.width(), senderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(fonts.quoteSender).elidedText(replySender(index), Qt::ElideRight, lines.width()));
    painter->setFont(fonts.quoteText);
    painter->setPen(mine ? (theme.dark ? AppTheme::withOpacity(Qt::white, 0.7) : AppTheme::withOpacity(Qt::black, 0.87))
                         : QColor::fromRgba(0xFF757575));
    QString quoted = index.data(MessageListModel::ReplyTextRole).toString();
    quoted.replace(QLatin1Char('\n'), QLatin1Char(' '));
    painter->drawText(QRect(lines.left(), lines.top() + senderHeight, lines.width(), lines.height() - senderHeight),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(fonts.quoteText).elidedText(quoted, Qt::ElideRight, lines.width()));
  }

  if (!layout.text.isNull()) {
    painter->setFont(deleted ? fonts.deleted : fonts.text);
    painter->setPen(textColor);
    painter->drawText(layout.text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, layout.shownText);
  }

  const QString time = index.data(MessageListModel::TimeTextRole).toString();
  painter->setFont(fonts.time);
  painter->setPen(deleted || theme.dark ? AppTheme::withOpacity(Qt::white, 0.7) : QColor(Qt::black));
  painter->drawText(layout.footer, Qt::AlignRight | Qt::AlignVCenter, time);
  if (index.data(MessageListModel::EditedRole).toBool()) {
    const int timeWidth = QFontMetrics(fonts.time).horizontalAdvance(time);
    painter->setFont(fonts.edited);
    painter->setPen(theme.dark ? QColor::fromRgba(0xFFB0B0B0) : QColor::fromRgba(0xFF757575));
    painter->drawText(layout.footer.adjusted(0, 0, -(timeWidth + 6), 0), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("Edited"));
  }
  painter->restore();
}
