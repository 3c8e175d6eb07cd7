/*
 * Lays out, measures, paints and hit-tests the rows of the conversation, with three stores behind
 * it: whole layouts and measured heights, both looked up by a key of the row's inputs and the
 * width, and heights by row, which may be estimates. A list layout starts with beginLayout, then
 * reads rowHeight for its rows; that falls back from the row's kept height to the keyed one and
 * last to an estimate, which raises a flag. The view takes the flag and has the rows measured,
 * which replaces the estimates. Painting and the questions about a point or a text go through
 * layoutFor, so they agree on where things lie.
 */
#include "lists/message_bubble_delegate.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include "lists/bubble_file_card.h"
#include "lists/bubble_quote.h"
#include "lists/bubble_rules.h"
#include "lists/bubble_text.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/shadow_spec.h"
#include "records/message_model.h"
#include "support/clock.h"
#include "support/local_zone.h"

using bubble_layout::fontOf;
using bubble_layout::fromArgb;
using bubble_layout::RowInputs;

// In a view of another class m_messageView is null, so paint tests it before asking about the
// editor. The cast works inside MessageListView's own constructor body, because the object already
// carries that class's meta-object by then.
MessageBubbleDelegate::MessageBubbleDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view),
      m_view(view),
      m_messageView(qobject_cast<MessageListView*>(view)),
      m_fileCard(new BubbleFileCard(view)),
      m_picture(new BubblePicture(view)) {
  // The heights by row go before the signal is sent, so a slot that lays out at once no longer
  // finds the old ones. Keyed heights and layouts stay, as each row is looked up by its inputs
  // again.
  connect(m_picture, &BubblePicture::heightsChanged, this, [this] {
    forgetRowHeights();
    emit pictureHeightsChanged();
  });
}

MessageBubbleDelegate::~MessageBubbleDelegate() = default;

QString MessageBubbleDelegate::formatDateForSeparator(const QDate& day, const QDate& today) {
  return bubble_rules::formatDateForSeparator(day, today);
}

// A valid day wins over the time text. A missing time is passed on as nullopt, which keeps it
// apart from a time that is present but empty.
QString MessageBubbleDelegate::chipLabelOf(const QModelIndex& index, const QDate& today) {
  const QDate day = index.data(MessageListModel::DateSeparatorDayRole).toDate();
  if (day.isValid()) return formatDateForSeparator(day, today);
  const QVariant time = index.data(MessageListModel::SentTimeTextRole);
  return bubble_rules::formatDateForSeparator(time.isValid() ? std::optional(time.toString()) : std::nullopt, today);
}

// Clears all three stores together: a height left in one of them would be served again by sizeHint
// without any measuring. A layout someone still holds lives on through its shared pointer.
void MessageBubbleDelegate::forgetLayouts() {
  m_heights.clear();
  m_layouts.clear();
  m_rowHeights.forget();
}

void MessageBubbleDelegate::followRowsOf(const QAbstractItemModel* model) { m_rowHeights.follow(model); }

// Must run before the rowHeight calls of a layout, since rowHeight searches with the context
// stored here, while the other methods build theirs afresh. The cache limit counts layouts: a
// viewport 1200 high allows 1200 / 20 = 60, one 600 high would give 30 and so gets the minimum of
// 48.
void MessageBubbleDelegate::beginLayout() {
  m_layoutContext = rowContext(m_view->viewport()->width());
  m_rowHeights.layOutIn(m_layoutContext);
  // Whole layouts, each with its text document, are kept for about twice the
  // rows the view can show (a bubble is at least about 40 pixels high), not
  // for rows long scrolled away.
  m_layouts.setMaxCost(std::max(kKeptLayoutsAtLeast, m_view->viewport()->height() / 20));
}

void MessageBubbleDelegate::forgetRowHeights() { m_rowHeights.forget(); }

// What every row's height depends on besides its own inputs.
RowHeights::Context MessageBubbleDelegate::rowContext(int width) const {
  // The window's size counts beside the row's width because the inputs carry the window's width
  // too, from which the date chip takes its factor.
  return {width, m_view->window()->size(), AppearanceState::textScale(), AppearanceState::isDark()};
}

bubble_layout::RowInputs MessageBubbleDelegate::inputsOf(const QModelIndex& index) const {
  return bubble_layout::inputsOf(m_view, m_messageView, *m_picture, index);
}

std::shared_ptr<const MessageBubbleDelegate::Layout> MessageBubbleDelegate::layoutFor(const QModelIndex& index,
                                                                                      int width) const {
  RowInputs in = inputsOf(index);
  // The key has to be taken before the inputs are moved into the layout below.
  const quint64 key = bubble_layout::keyOf(in, width);
  if (auto* kept = m_layouts.object(key)) return *kept;
  auto layout = std::make_shared<Layout>();
  layout->in = std::move(in);
  bubble_layout::layOut(*layout, index, width, bubble_layout::Precision::Measured);
  // A bubble laid out whole is one about to be shown; rows measured ahead
  // only for their heights are not.
  if (layout->in.message && bubble_quote::isReply(*layout->in.message))
    bubble_quote::logReplyBubble(*layout->in.message);
  // The cache owns a shared pointer, not the layout itself, so dropping an entry never pulls a
  // layout from under a caller that is still painting with it. Without a stated cost each entry
  // counts as one.
  m_layouts.insert(key, new std::shared_ptr<const Layout>(layout));
  keepHeight(key, layout->height);
  // Takes the place of an estimate kept for this row, so the next list layout gives it its true
  // height.
  m_rowHeights.keep(index.row(), rowContext(width), {layout->height, true});
  return layout;
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  // Asked of every row at each layout: a row's kept height costs a look-up,
  // one kept by its inputs only its key.
  const int width = m_view->viewport()->width();
  const RowHeights::Context context = rowContext(width);
  if (const std::optional<RowHeights::Kept> kept = m_rowHeights.find(index.row(), context)) {
    // An estimate served from the store counts as given just like a new one; otherwise the view
    // would stop measuring while estimated rows remain.
    if (!kept->measured) m_estimateGiven = true;
    return {width, kept->height};
  }
  RowInputs in = inputsOf(index);
  // This table holds measured heights alone, which is why a hit is kept for the row as measured.
  if (const auto height = m_heights.constFind(bubble_layout::keyOf(in, width)); height != m_heights.cend()) {
    m_rowHeights.keep(index.row(), context, {*height, true});
    return {width, *height};
  }
  m_estimateGiven = true;
  Layout layout;
  layout.in = std::move(in);
  bubble_layout::layOut(layout, index, width, bubble_layout::Precision::Estimated);
  // The estimate is kept by row only and marked as such. Under the key it would pass for a
  // measured height in measuredHeight and isMeasured.
  m_rowHeights.keep(index.row(), context, {layout.height, false});
  return {width, layout.height};
}

// Heights are kept by value, a few bytes each, for every row measured; far
// more rows than a conversation holds start the count again.
void MessageBubbleDelegate::keepHeight(quint64 key, int height) const {
  // Emptying the table leaves the heights kept by row in place, so those rows are still answered
  // until forgetRowHeights or a change of context.
  if (m_heights.size() >= kKeptHeights) m_heights.clear();
  m_heights.insert(key, height);
}

// Uses the context of beginLayout to spare asking for the window, scale and theme once per row.
// The empty option is enough for sizeHint, which reads the width from the viewport.
int MessageBubbleDelegate::rowHeight(int row) const {
  if (const std::optional<RowHeights::Kept> kept = m_rowHeights.find(row, m_layoutContext)) {
    if (!kept->measured) m_estimateGiven = true;
    return kept->height;
  }
  return sizeHint({}, m_view->model()->index(row, 0)).height();
}

int MessageBubbleDelegate::measuredHeight(const QModelIndex& index, int width, bool keepLayout) const {
  if (keepLayout) return layoutFor(index, width)->height;
  // Read by what the row depends on, never by row: this is what a row's kept
  // height is checked against.
  RowInputs in = inputsOf(index);
  const quint64 key = bubble_layout::keyOf(in, width);
  int height = 0;
  if (const auto known = m_heights.constFind(key); known != m_heights.cend()) {
    height = *known;
  } else {
    Layout layout;
    layout.in = std::move(in);
    bubble_layout::layOut(layout, index, width, bubble_layout::Precision::Measured);
    height = layout.height;
    keepHeight(key, height);
  }
  // Written even when the height was already known by its key, since the row itself may still hold
  // an estimate. If the layout gave a row 60 and this returns 72, the view sees the difference and
  // lays out again.
  m_rowHeights.keep(index.row(), rowContext(width), {height, true});
  return height;
}

bool MessageBubbleDelegate::isMeasured(const QModelIndex& index, int width) const {
  if (const std::optional<RowHeights::Kept> kept = m_rowHeights.find(index.row(), rowContext(width)))
    if (kept->measured) return true;
  // A row holding only an estimate, or nothing, can still have a measured height under its key,
  // for instance after forgetRowHeights.
  return m_heights.contains(bubble_layout::keyOf(inputsOf(index), width));
}

// Reading clears the flag, so each answer covers only the time since the last question. The view
// asks after updating its geometry, to decide whether to measure ahead.
bool MessageBubbleDelegate::takeEstimateGiven() const { return std::exchange(m_estimateGiven, false); }

MessageBubbleDelegate::PictureState MessageBubbleDelegate::pictureState(const QModelIndex& index) const {
  const RowInputs in = inputsOf(index);
  // Rows that show no picture at all answer Missing too, so that state alone does not mean a
  // picture failed to come.
  if (!BubblePicture::shows(in)) return PictureState::Missing;
  return m_picture->state(in.message->fileUrl());
}

bool MessageBubbleDelegate::ringsTurning() const { return m_picture->ringsTurning(); }

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  // Held for the whole paint, because the cache may let the layout go while `l` still refers to
  // it.
  const std::shared_ptr<const Layout> kept = layoutFor(index, option.rect.width());
  const Layout& l = *kept;
  // Returns before the painter is saved, which keeps save and restore paired.
  if (!l.in.message) return;
  const messageModel& m = *l.in.message;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The layout's rectangles count from the row's top left corner. A null rectangle marks a part
  // the row does not have, and the bubble is painted before the parts that lie on it.
  painter->translate(option.rect.topLeft());
  if (!l.chip.isNull()) paintChip(painter, l, index);
  paintBubble(painter, l);
  if (!l.sender.isNull()) paintSender(painter, l);
  if (!l.quote.isNull()) bubble_quote::paint(painter, l);
  if (!l.file.isNull()) m_fileCard->paint(painter, l);
  if (!l.picture.isNull()) m_picture->paint(painter, l.picture, option.rect.topLeft(), m.fileUrl(), l.in.dark);
  // While the editor shows this row's text in the same place, painting it here as well would draw
  // it twice.
  if (l.hasText && !(m_messageView && m_messageView->showsTextInEditor(index))) bubble_text::paint(painter, l);
  if (!l.readMore.isNull()) paintReadMore(painter, l);
  paintFooter(painter, l);
  painter->restore();
}

void MessageBubbleDelegate::paintChip(QPainter* painter, const Layout& l, const QModelIndex& index) const {
  const RowInputs& in = l.in;
  const double f = bubble_rules::dateChipFactor(in.windowWidth);
  const QFont font = fontOf(16 * f, QFont::Medium);
  // The label is worked out at each paint, because "TODAY" turns into "YESTERDAY" with no change
  // to the row. The layout therefore supplies only the chip's centre, top and height. At a factor
  // of 1, a label 60 wide makes a chip of 88 that starts 44 left of the centre.
  const QString label = chipLabelOf(index, local_zone::toLocal(Clock::current().now()).date());
  const int labelWidth = QFontMetrics(font).horizontalAdvance(label) + int(28 * f);
  const QRect chip(l.chip.center().x() - labelWidth / 2, l.chip.top(), labelWidth, l.chip.height());
  painter->setPen(Qt::NoPen);
  painter->setBrush(AppTheme::withOpacity(Qt::black, in.dark ? 0.06 : 0.03));
  painter->drawRoundedRect(chip.translated(0, 1), 8 * f, 8 * f);
  painter->setBrush(in.dark ? AppTheme::withOpacity(fromArgb(0xFF424242), 0.8) : fromArgb(0xFFE1F4F3));
  painter->drawRoundedRect(chip, 8 * f, 8 * f);
  // The spacing is added after the width was measured, so it comes out of the padding: about 2.5
  // pixels for the five letters of "TODAY".
  QFont spaced = font;
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  painter->setFont(spaced);
  painter->setPen(AppTheme::getTextColor());
  painter->drawText(chip, Qt::AlignCenter, label);
}

void MessageBubbleDelegate::paintBubble(QPainter* painter, const Layout& l) const {
  const RowInputs& in = l.in;
  const ThemeData theme = AppTheme::current();
  const double s = in.scale;
  // The bubble: its shadow, its fill by state and, when selected, its border.
  QColor fill;
  // The first state that holds decides the fill. A bubble both highlighted and selected takes the
  // highlighted fill, yet keeps its border, which depends on the selection alone.
  if (in.deleted)
    fill = in.dark ? fromArgb(0xFF424242) : fromArgb(0xFF9E9E9E);
  else if (in.highlighted)
    fill = in.dark ? AppTheme::withOpacity(Qt::white, 0.2) : AppTheme::withOpacity(AppTheme::blue(), 0.3);
  else if (in.selected)
    fill =
        in.dark ? AppTheme::withOpacity(fromArgb(0xFF005C4B), 0.5) : AppTheme::withOpacity(fromArgb(0xFFD9FDD3), 0.4);
  else if (in.mine)
    fill = in.dark ? fromArgb(0xFF005C4B) : fromArgb(0xFFD9FDD3);
  else
    fill = in.dark ? theme.surface : QColor(Qt::white);
  const QPainterPath path = bubble_layout::bubblePath(l.bubble, l.radius, l.bottomRightRadius, !in.mine, in.mine);
  painter->setPen(Qt::NoPen);
  // The shadow, moved down and blurred a little, only where the bubble does
  // not cover it: a see-through fill must not darken over it.
  // Every bubble of one corner shape shares one shadow image, stretched to its size.
  const ShadowSpec shadow{AppTheme::withOpacity(Qt::black, in.dark ? 0.2 : 0.08), QPointF(0, in.heightScale), 2 * s};
  shadow.paintStretched(
      *painter, l.bubble, std::max(l.radius, l.bottomRightRadius),
      [&l, &in](const QRectF& r) {
        return bubble_layout::bubblePath(r, l.radius, l.bottomRightRadius, !in.mine, in.mine);
      },
      true);
  painter->setBrush(fill);
  if (in.selected) painter->setPen(QPen(AppTheme::withOpacity(AppTheme::blue(), 0.3), s));
  painter->drawPath(path);
  // Drops the border's pen, which would otherwise outline the menu button's circles.
  painter->setPen(Qt::NoPen);

  if (!l.menuButton.isNull()) {
    painter->setBrush(AppTheme::withOpacity(Qt::black, 0.15));
    painter->drawEllipse(QRectF(l.menuButton).translated(0, 1));
    painter->setBrush(theme.primary);
    painter->drawEllipse(l.menuButton);
    AppIcon::paint(*painter, l.menuButton, QStringLiteral("more_vert"), Qt::white, 18);
  }
}

void MessageBubbleDelegate::paintSender(QPainter* painter, const Layout& l) const {
  const RowInputs& in = l.in;
  const messageModel& m = *in.message;
  const double s = in.scale;
  const QFont font = fontOf(13 * s, QFont::Bold);
  const QString name = bubble_rules::senderName(m);
  painter->setFont(font);
  painter->setPen(in.deleted    ? AppTheme::withOpacity(Qt::white, 0.7)
                  : in.selected ? AppTheme::blue()
                                : AppTheme::getRandomColor(name));
  painter->drawText(l.sender, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(name, Qt::ElideRight, l.sender.width()));
}

void MessageBubbleDelegate::paintReadMore(QPainter* painter, const Layout& l) const {
  const RowInputs& in = l.in;
  const double s = in.scale;
  const QColor colour = in.selected ? AppTheme::blue() : AppTheme::current().primary;
  const QFont font = fontOf(11 * s, QFont::DemiBold);
  painter->setBrush(AppTheme::withOpacity(colour, in.selected ? 0.2 : 0.1));
  painter->drawRoundedRect(l.readMore, l.readMore.height() / 2.0, l.readMore.height() / 2.0);
  const QString label = in.expanded ? QStringLiteral("Show less") : QStringLiteral("Read more");
  // The icon takes the last 16 pixels of this inner box, whatever the scale. With a scale of 1 and
  // a button from 0 to 99, the box runs from 8 to 91 and the icon begins at 75, so the label has
  // to end before that.
  const QRect inner = l.readMore.adjusted(int(8 * s), 0, -int(8 * s), 0);
  painter->setFont(font);
  painter->setPen(colour);
  painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, label);
  AppIcon::paint(*painter, QRectF(inner.right() - 16, inner.center().y() - 8, 16, 16),
                 in.expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), colour, 16);
}

// The footer, right-aligned: "Edited", the time and, on own messages, the delivery mark.
void MessageBubbleDelegate::paintFooter(QPainter* painter, const Layout& l) const {
  const RowInputs& in = l.in;
  const messageModel& m = *in.message;
  const double s = in.scale;
  // A working copy whose right edge moves left past each part drawn. With the edge at 200, the
  // mark leaves it at 182; a time 30 wide then puts the end of "Edited" at 182 - 30 - 6 = 146.
  QRect footer = l.footer;
  if (in.mine && !in.deleted) {
    const bool read = m.readTime.has_value();
    // A read time is enough for the double tick, even when no delivery time came with it.
    const bool ticked = read || m.deliveredTime.has_value();
    const QColor colour = in.selected ? AppTheme::blue()
                          : read      ? fromArgb(0xFF34B7F1)
                                      : (in.dark ? fromArgb(0xFFB0B0B0) : fromArgb(0xFF757575));
    AppIcon::paint(*painter, QRectF(footer.right() - 13, footer.center().y() - 7, 14, 14),
                   ticked ? QStringLiteral("done_all") : QStringLiteral("done"), colour, 14);
    footer.setRight(footer.right() - 18);
  }
  const QFont timeFont = fontOf(11 * s);
  const QString& time = l.timeText;
  painter->setFont(timeFont);
  painter->setPen(in.deleted || in.dark ? AppTheme::withOpacity(Qt::white, 0.7) : QColor(Qt::black));
  painter->drawText(footer, Qt::AlignRight | Qt::AlignVCenter, time);
  if (m.isModified.value_or(false)) {
    footer.setRight(footer.right() - QFontMetrics(timeFont).horizontalAdvance(time) - 6);
    painter->setFont(fontOf(9 * s, QFont::Normal, true));
    painter->setPen(in.selected ? AppTheme::blue() : (in.dark ? fromArgb(0xFFB0B0B0) : fromArgb(0xFF757575)));
    painter->drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Edited"));
  }
}

MessageBubbleDelegate::Hit MessageBubbleDelegate::hitAt(const QModelIndex& index, const QRect& rowRect,
                                                        const QPoint& position) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, rowRect.width());
  const Layout& l = *kept;
  const QPoint p = position - rowRect.topLeft();
  // Tested before the bubble, since the button stands beside it and the next test would turn such
  // a point away. That test also makes the date chip and the empty room of the row count as
  // nothing.
  if (l.menuButton.contains(p)) return {Part::MenuButton, {}};
  if (!l.bubble.contains(p)) return {};
  // Parts the row lacks have null rectangles, which contain no point. The picture has no part of
  // its own, so a point on it falls through to Bubble.
  if (l.sender.contains(p)) return {Part::Sender, {}};
  if (l.quote.contains(p)) return {Part::Quote, {}};
  if (l.file.contains(p)) return {Part::File, {}};
  if (l.readMore.contains(p)) return {Part::ReadMore, {}};
  if (l.hasText && l.text.contains(p)) {
    // Called for its effect: the document must be there before `l.document` is read. The anchor is
    // then looked up in the document's own coordinates, so a point at (60, 50) with the text at
    // (20, 30) becomes (40, 20).
    bubble_layout::documentOf(l);
    const QString anchor = l.document->documentLayout()->anchorAt(QPointF(p - l.text.topLeft()));
    if (!anchor.isEmpty()) return {Part::Link, QUrl(anchor)};
    return {Part::Text, {}};
  }
  return {Part::Bubble, {}};
}

// Pass the rectangle the row is painted in: the width is part of the layout's key, and another
// width would lay the text out anew with different line breaks. The result is back in the view's
// coordinates, and an empty one makes the view hide its editor.
QRect MessageBubbleDelegate::textRect(const QModelIndex& index, const QRect& rowRect) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, rowRect.width());
  return kept->hasText ? kept->text.translated(rowRect.topLeft()) : QRect();
}

std::shared_ptr<const QTextDocument> MessageBubbleDelegate::textDocument(const QModelIndex& index, int width) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, width);
  // Null both for an invalid index and for a row without text, so callers test the pointer before
  // using it.
  if (!kept->hasText) return {};
  bubble_layout::documentOf(*kept);
  // Shares the layout's life: the document lives as long as someone holds it.
  return std::shared_ptr<const QTextDocument>(kept, kept->document.get());
}

bool MessageBubbleDelegate::textToggles(const QModelIndex& index, int width) const {
  return index.isValid() && layoutFor(index, width)->collapsible;
}
