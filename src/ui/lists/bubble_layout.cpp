/*
 * Works out where each part of a message row goes. inputsOf() gathers the row's state from the
 * model, the view, the theme and the window; keyOf() condenses it into a number that changes when
 * the layout would; layOut() turns it into rectangles. An estimated layout measures no text
 * widths, and an exact one builds a text document only where a single short line will not do.
 * documentOf() makes the document afterwards for a layout that went without.
 */
#include "lists/bubble_layout.h"

#include <algorithm>
#include <cmath>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "lists/bubble_file_card.h"
#include "lists/bubble_picture.h"
#include "lists/bubble_quote.h"
#include "lists/bubble_rules.h"
#include "lists/bubble_text.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "lists/message_text.h"
#include "look/app_text_styles.h"
#include "look/appearance_state.h"

namespace bubble_layout {

namespace {

constexpr double kWideWindow = 768;
constexpr int kMenuButton = 34;

// Text scale and theme belong to the key because the font is looked up under them: after a change
// of either, the old entry no longer matches.
struct BubbleFontKey {
  double size = 0;
  int weight = 0;
  bool italic = false;
  double scale = 1;
  bool dark = false;
  bool operator==(const BubbleFontKey&) const = default;
};

// QHash finds this function through the key's namespace, so it must stay beside the type. It
// covers the same fields that operator== compares.
size_t qHash(const BubbleFontKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.size, key.weight, key.italic, key.scale, key.dark);
}

// The height of one line of `font` laid out under the bubble's line height.
qreal measureLineHeight(const QFont& font) {
  QTextDocument document;
  // A document has a margin by default, which would be counted into the height of the line.
  document.setDocumentMargin(0);
  document.setDefaultFont(font);
  QTextCursor cursor(&document);
  QTextBlockFormat block;
  block.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
  cursor.setBlockFormat(block);
  QTextCharFormat format;
  format.setFont(font);
  cursor.insertText(QStringLiteral("Ag"), format);
  return document.size().height();
}

}  // namespace

// fromRgba() takes the top byte as alpha, where fromRgb() would ignore it and give an opaque
// colour.
QColor fromArgb(quint32 value) { return QColor::fromRgba(value); }

BubbleFont bubbleFontOf(double size, int weight, bool italic) {
  // Shared by all callers and not locked, so fonts must be asked for on one thread.
  static QHash<BubbleFontKey, BubbleFont> made;
  const BubbleFontKey key{size, weight, italic, AppearanceState::textScale(), AppearanceState::isDark()};
  if (auto kept = made.constFind(key); kept != made.cend()) return *kept;
  BubbleFont made_;
  made_.font = AppTextStyles::text(size, weight).font;
  made_.font.setItalic(italic);
  made_.lineHeight = measureLineHeight(made_.font);
  made_.averageAdvance = QFontMetricsF(made_.font).averageCharWidth();
  // Sizes that follow the window's width give new keys while it is resized, so the cache is
  // bounded. Entries are made again on demand, and dropping them costs only time.
  if (made.size() > 500) made.clear();
  made.insert(key, made_);
  return made_;
}

QFont fontOf(double size, int weight, bool italic) { return bubbleFontOf(size, weight, italic).font; }

RowInputs inputsOf(const QAbstractItemView* view, const MessageListView* messages, const BubblePicture& pictures,
                   const QModelIndex& index) {
  RowInputs in;
  const MessageListModel* model = messages ? messages->messageModel() : nullptr;
  // A row beyond the model's end leaves the message empty, which layOut() treats as a message
  // without content.
  if (model && index.row() < model->rowCount()) in.message = model->messageAt(index.row());
  in.mine = index.data(MessageListModel::MineRole).toBool();
  in.deleted = index.data(MessageListModel::DeletedRole).toBool();
  in.chip = index.data(MessageListModel::DateSeparatorDayRole).isValid();
  const QVariant id = index.data(MessageListModel::MessageIdRole);
  // Without a row state or a message id the flags below keep their defaults.
  if (const MessageRowState* state = messages ? messages->rowState() : nullptr; state && id.isValid()) {
    const qint64 messageId = id.toLongLong();
    in.selected = state->isSelected(messageId);
    in.highlighted = state->isHighlighted(messageId);
    in.expanded = state->isExpanded(messageId);
    in.downloaded = state->isDownloaded(messageId);
  }
  in.group = messages && messages->chatType() == ChatType::GROUP;
  in.dark = AppearanceState::isDark();
  in.scale = AppearanceState::textScale();
  const QWidget* window = view->window();
  in.windowWidth = window->width();
  in.wide = in.windowWidth > kWideWindow;
  // A window 812 high gives 1 and one 1218 high gives 1.5; below 406 the factor stays at 0.5.
  in.heightScale = std::max(0.5, window->height() / 812.0);
  // The message is dereferenced only after shows() has agreed, since a row may have none.
  if (BubblePicture::shows(in)) in.pictureHeight = pictures.heightFor(in.message->fileUrl());
  return in;
}

// Whatever layOut() reads from the inputs has to be hashed here too, or a changed row keeps its
// old key. The scales enter as whole thousandths, so 1.2501 and 1.2504 count as equal.
quint64 keyOf(const RowInputs& in, int width) {
  size_t key =
      qHashMulti(0, width, in.windowWidth, int(in.heightScale * 1000), int(in.scale * 1000), in.mine, in.deleted,
                 in.selected, in.highlighted, in.expanded, in.downloaded, in.group, in.dark, in.chip, in.pictureHeight);
  if (in.message) {
    const messageModel& m = *in.message;
    // The texts hashed where they lie, none copied.
    const auto text = [](const std::optional<QString>& value) { return value ? qHash(*value) : size_t(0); };
    // The address alone would miss a message changed in place, so the fields are hashed as well.
    // The key so far is the seed, which carries the row's state into the result.
    key = qHashMulti(key, quintptr(in.message.get()), m.messageId.value_or(-1), m.isModified.value_or(false),
                     m.replyToMessageId.value_or(-1), text(m.replyToSenderName), text(m.replyToMessageText),
                     text(m.replyToMessageType), text(m.replyToFilePath), text(m.storedMessageText));
  }
  return quint64(key);
}

QString shownTextOf(const RowInputs& in) {
  return in.message ? in.message->messageText().value_or(QString()) : QString();
}

// Builds the document at the width layOut() recorded, on the first call for a layout that has
// none; later calls return the same one. The layout keeps ownership, so the pointer must not
// outlive it.
QTextDocument* documentOf(const Layout& layout) {
  if (!layout.document) {
    layout.document = bubble_text::buildDocument(layout.in, shownTextOf(layout.in));
    layout.document->setTextWidth(layout.documentWidth);
  }
  return layout.document.get();
}

// Fills `l` from l.in, which must be set beforehand. Parts that do not apply are not reset, so `l`
// should otherwise be fresh. The parts are first stacked from x 0, y 0 and moved into the bubble
// at the end, because its width, and with it the left edge of an own message, is known only when
// the widest part is.
void layOut(Layout& l, const QModelIndex& index, int width, Precision precision) {
  // An estimate needs only the height, so it measures no text's width:
  // measuring is shaping, and shaping emoji is what laying out costs most.
  const bool estimate = precision == Precision::Estimated;
  const auto advance = [estimate](const QFontMetrics& metrics, const QString& text) {
    return estimate ? 0 : metrics.horizontalAdvance(text);
  };
  const RowInputs& in = l.in;
  const double s = in.scale;
  const double wf = bubble_rules::windowTextFactor(in.windowWidth);
  const int padX = int(std::round(12 * s));
  const int padY = int(std::round(8 * s));
  const int gap = int(std::round(4 * s));
  const int side = in.wide ? 0 : int(std::round(4 * s));
  const int rowGap = int(std::round(3 * in.heightScale));
  l.radius = in.wide ? 20 : 10 * s;
  l.bottomRightRadius = in.wide ? 20 : (in.mine ? 10 * s : 12 * s);

  int y = rowGap;
  if (in.chip) {
    const double f = bubble_rules::dateChipFactor(in.windowWidth);
    const int chipHeight = QFontMetrics(fontOf(16 * f, QFont::Medium)).height() + int(12 * f);
    l.chip = QRect(0, y + 6, width, chipHeight);
    // QRect::bottom() is the last pixel inside, hence the 1 before the gap of 8: a chip 30 high
    // with its top at 9 has its bottom at 38, and the bubble starts at 47.
    y = l.chip.bottom() + 1 + 8;
  }

  const int maxBubble = std::max(80, int(in.windowWidth * (in.wide ? 0.6 : 0.75)));
  // In a window and row 400 wide at scale 1, the bubble may take 300 and its content 300 - 24 =
  // 276. A selected row also gives up 40 for the menu button, which matters only when the row is
  // narrow.
  const int maxContent =
      std::max(40, std::min(maxBubble, width - 2 * side - (in.selected ? kMenuButton + 6 : 0)) - 2 * padX);
  const messageModel empty;
  const messageModel& m = in.message ? *in.message : empty;

  // Each part's height and natural width, top to bottom.
  int contentWidth = 0;
  int contentHeight = 0;
  // Appends a part below the earlier ones, with a gap before all but the first. With a gap of 4, a
  // sender 16 high and a text 40 high start at 0 and 20 and make 60 in all. Widths are capped at
  // maxContent, and the widest sets the bubble's.
  const auto place = [&](QRect& part, int naturalWidth, int height) {
    if (contentHeight > 0) contentHeight += gap;
    part = QRect(0, contentHeight, std::min(naturalWidth, maxContent), height);
    contentWidth = std::max(contentWidth, part.width());
    contentHeight += height;
  };

  if (in.group && !in.mine) {
    const QFontMetrics metrics(fontOf(13 * s, QFont::Bold));
    place(l.sender, advance(metrics, bubble_rules::senderName(m)) + 1, metrics.height());
  }
  if (!in.deleted && bubble_quote::isReply(m)) {
    const QSize quote = bubble_quote::size(m, s, estimate);
    place(l.quote, quote.width(), quote.height());
  }
  if (!in.deleted && m.hasFile()) {
    const QSize card = BubbleFileCard::size(m, wf, estimate);
    place(l.file, card.width(), card.height());
  }
  if (BubblePicture::shows(in)) place(l.picture, BubblePicture::kWidth, in.pictureHeight);

  const QString text = shownTextOf(in);
  if (!text.isEmpty()) {
    l.collapsible = !in.deleted && message_text::shouldShowSeeMore(text);
    l.hasText = true;
    // Recorded even when no document is built here, because documentOf() needs it later.
    l.documentWidth = maxContent;
    const QString shown = in.deleted ? bubble_text::deletedText() : text;
    const BubbleFont textFont = in.deleted ? bubble_text::deletedBubbleFont(in.windowWidth) : bubbleFontOf(15 * s);
    const QFont& font = textFont.font;
    // A text that is not one plain line is given the full width, so it fails the short-line test
    // below and gets a document. With 276 available, a line of 270 passes, since 273 is less, and
    // one of 274 does not.
    const qreal lineAdvance =
        !estimate && bubble_text::isPlainLine(shown) ? QFontMetricsF(font).horizontalAdvance(shown) : maxContent;
    if (estimate) {
      // The width is 0 because an estimate is used for its height alone.
      place(l.text, 0, bubble_text::estimatedTextHeight(shown, textFont, maxContent, l.collapsible && !in.expanded));
    } else if (lineAdvance + 3 < maxContent) {
      // Most texts are one short line: measured without laying a document out.
      place(l.text, int(std::ceil(lineAdvance)) + 3, int(std::ceil(textFont.lineHeight)));
    } else {
      // Lines as wide as the widest one wrap the same way as lines of the full
      // width, so the text takes only what it needs.
      l.document = bubble_text::buildDocument(in, text);
      l.document->setTextWidth(maxContent);
      const int ideal = std::min(maxContent, int(std::ceil(l.document->idealWidth())) + 1);
      // Collapsing cuts only the height; the document still holds the whole text.
      qreal height = l.document->size().height();
      if (l.collapsible && !in.expanded)
        height = bubble_text::heightOfLines(*l.document, message_text::kCollapsedLines);
      place(l.text, ideal, int(std::ceil(height)));
      // A right-to-left paragraph aligns to the right edge of the width it is
      // laid out in, which must then be the bubble's, or the text lies
      // outside it unseen. Only then is it laid out again: that costs a
      // second shaping of the text.
      if (ideal < maxContent && bubble_text::hasRightToLeftBlock(*l.document)) {
        l.documentWidth = l.text.width();
        l.document->setTextWidth(l.documentWidth);
      }
    }
    if (l.collapsible) {
      const QFontMetrics metrics(fontOf(11 * s, QFont::DemiBold));
      const QString label = in.expanded ? QStringLiteral("Show less") : QStringLiteral("Read more");
      place(l.readMore, advance(metrics, label) + int(16 * s) + 18, metrics.height() + 8);
    }
  }

  {
    const QFontMetrics time(fontOf(11 * s));
    if (!estimate) l.timeText = index.data(MessageListModel::TimeTextRole).toString();
    int footerWidth = advance(time, l.timeText);
    if (m.isModified.value_or(false))
      footerWidth += advance(QFontMetrics(fontOf(9 * s, QFont::Normal, true)), QStringLiteral("Edited")) + 6;
    if (in.mine && !in.deleted) footerWidth += 14 + 4;
    // Placed for every row, so a row with nothing else to show still gets a bubble.
    place(l.footer, footerWidth, std::max(time.height(), 14));
  }

  // Parts as wide as the bubble: the quote, the file card and the footer.
  for (QRect* part : {&l.quote, &l.file, &l.footer})
    if (!part->isNull()) part->setWidth(contentWidth);

  const int bubbleWidth = contentWidth + 2 * padX;
  const int bubbleHeight = contentHeight + 2 * padY;
  // An own bubble is set against the right edge: 200 wide in a row of 400 with a side margin of 4,
  // it starts at 196.
  int left = in.mine ? width - side - bubbleWidth : side;
  // The button stands on the bubble's inner side with its lower edge level with the bubble's, in
  // the space maxContent left free.
  if (in.selected) {
    if (in.mine) {
      l.menuButton = QRect(left - 6 - kMenuButton, y + bubbleHeight - kMenuButton, kMenuButton, kMenuButton);
    } else {
      l.menuButton = QRect(left + bubbleWidth + 6, y + bubbleHeight - kMenuButton, kMenuButton, kMenuButton);
    }
  }
  l.bubble = QRect(left, y, bubbleWidth, bubbleHeight);
  // From content to row coordinates. isNull() needs both width and height to be 0, so an estimated
  // text, which has a height but no width, is moved too, while absent parts stay null.
  const QPoint inside = l.bubble.topLeft() + QPoint(padX, padY);
  for (QRect* part : {&l.sender, &l.quote, &l.file, &l.picture, &l.text, &l.readMore, &l.footer})
    if (!part->isNull()) part->translate(inside);
  // The 1 turns the last pixel inside into a height.
  l.height = std::max(l.bubble.bottom(), l.menuButton.isNull() ? 0 : l.menuButton.bottom()) + 1 + rowGap +
             int(std::ceil(in.heightScale));  // room for the shadow
}

// Runs clockwise from the top left. arcTo() counts angles counterclockwise from three o'clock, so
// each corner sweeps -90. A squared lower corner has radius 0: its arc is left out and the two
// edges meet in a point. The upper corners are rounded in either case.
QPainterPath bubblePath(const QRectF& r, double radius, double bottomRight, bool squareLeft, bool squareRight) {
  const double bl = squareLeft ? 0 : radius;
  const double br = squareRight ? 0 : bottomRight;
  QPainterPath path;
  path.moveTo(r.left() + radius, r.top());
  path.lineTo(r.right() - radius, r.top());
  path.arcTo(QRectF(r.right() - 2 * radius, r.top(), 2 * radius, 2 * radius), 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  if (br > 0) path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  if (bl > 0) path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(r.left(), r.top() + radius);
  path.arcTo(QRectF(r.left(), r.top(), 2 * radius, 2 * radius), 180, -90);
  path.closeSubpath();
  return path;
}

}  // namespace bubble_layout
