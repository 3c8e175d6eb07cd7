#include "lists/message_bubble_delegate.h"

#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QVariantAnimation>

#include "config/app_config.h"
#include "lists/bubble_rules.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "lists/message_text.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/shadow_spec.h"
#include "services/picture_cache.h"
#include "support/clock.h"
#include "support/log.h"
#include "widgets/network_picture.h"
#include "widgets/progress_ring.h"

namespace {

constexpr double kWideWindow = 768;
constexpr int kMenuButton = 34;
constexpr int kQuoteBar = 4;
constexpr int kPictureWidth = 220;
constexpr int kPictureLoadingHeight = 150;
constexpr int kPictureRing = 36;
constexpr int kFileIcon = 30;
constexpr int kDownloadMark = 30;

const QString kDeletedText = QStringLiteral("This message was deleted");
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

QColor fromArgb(quint32 value) { return QColor::fromRgba(value); }

// A font of the bubbles with the measures an estimate of a row asks of it.
struct BubbleFont {
  QFont font;
  qreal lineHeight = 0;  // of one line under the bubble's line height
  qreal averageAdvance = 0;
};

struct BubbleFontKey {
  double size = 0;
  int weight = 0;
  bool italic = false;
  double scale = 1;
  bool dark = false;
  bool operator==(const BubbleFontKey&) const = default;
};

size_t qHash(const BubbleFontKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.size, key.weight, key.italic, key.scale, key.dark);
}

// The height of one line of `font` laid out under the bubble's line height.
qreal measureLineHeight(const QFont& font) {
  QTextDocument document;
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

// Fonts are asked for many times per row; making one reads the whole theme.
// Kept per size, weight, slant and the root's scale and brightness.
BubbleFont bubbleFontOf(double size, int weight = QFont::Normal, bool italic = false) {
  static QHash<BubbleFontKey, BubbleFont> made;
  const BubbleFontKey key{size, weight, italic, AppearanceState::textScale(), AppearanceState::isDark()};
  if (auto kept = made.constFind(key); kept != made.cend()) return *kept;
  BubbleFont made_;
  made_.font = AppTextStyles::text(size, weight).font;
  made_.font.setItalic(italic);
  made_.lineHeight = measureLineHeight(made_.font);
  made_.averageAdvance = QFontMetricsF(made_.font).averageCharWidth();
  if (made.size() > 500) made.clear();
  made.insert(key, made_);
  return made_;
}

QFont fontOf(double size, int weight = QFont::Normal, bool italic = false) {
  return bubbleFontOf(size, weight, italic).font;
}

// A text that lays out as one line of one face, whose height is then that of
// any line of its font: no line break, emphasis, link, emoji or other script.
bool isPlainLine(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() >= 0x250 || c == QLatin1Char('*') || c == QLatin1Char('_')) return false;
  return !text.contains(QLatin1String("http"));
}

// Everything a row's look depends on besides the message: the window and the
// user's sizes, the theme, and the conversation's state of the row.
struct RowInputs {
  MessagePtr message;
  bool mine = false;
  bool deleted = false;
  bool selected = false;
  bool highlighted = false;
  bool expanded = false;
  bool downloaded = false;
  bool group = false;
  bool dark = false;
  bool chip = false;
  double scale = 1;        // the user's font scale
  double heightScale = 1;  // the window's height / 812
  int windowWidth = 0;
  bool wide = false;
};

RowInputs inputsOf(const QListView* view, const MessageListView* messages, const QModelIndex& index) {
  RowInputs in;
  const MessageListModel* model = messages ? messages->messageModel() : nullptr;
  if (model && index.row() < model->rowCount()) in.message = model->messageAt(index.row());
  in.mine = index.data(MessageListModel::MineRole).toBool();
  in.deleted = index.data(MessageListModel::DeletedRole).toBool();
  in.chip = index.data(MessageListModel::DateSeparatorDayRole).isValid();
  const QVariant id = index.data(MessageListModel::MessageIdRole);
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
  in.heightScale = std::max(0.5, window->height() / 812.0);
  return in;
}

// What a row's height and layout are kept by.
quint64 keyOf(const RowInputs& in, int width) {
  size_t key =
      qHashMulti(0, width, in.windowWidth, int(in.heightScale * 1000), int(in.scale * 1000), in.mine, in.deleted,
                 in.selected, in.highlighted, in.expanded, in.downloaded, in.group, in.dark, in.chip);
  if (in.message) {
    const messageModel& m = *in.message;
    key = qHashMulti(key, quintptr(in.message.get()), m.messageId.value_or(-1), m.isModified.value_or(false),
                     m.replyToMessageId.value_or(-1), m.replyToSenderName.value_or(QString()),
                     m.replyToMessageText.value_or(QString()), m.replyToMessageType.value_or(QString()),
                     m.replyToFilePath.value_or(QString()), m.storedMessageText.value_or(QString()));
  }
  return quint64(key);
}

QString shownTextOf(const RowInputs& in) {
  return in.message ? in.message->messageText().value_or(QString()) : QString();
}

bool isReply(const messageModel& m) {
  return m.replyToMessageId.has_value() || !m.replyToSenderName.value_or(QString()).isEmpty();
}

void logReplyBubble(const messageModel& m) {
  logLine(QStringLiteral("🔍 DEBUG BUBBLE [") + m.messageText().value_or(QString()) + QStringLiteral("]: ID=") +
          (m.messageId ? QString::number(*m.messageId) : QStringLiteral("null")) + QStringLiteral(", replyToId=") +
          (m.replyToMessageId ? QString::number(*m.replyToMessageId) : QStringLiteral("null")) +
          QStringLiteral(", replySender=") + m.replyToSenderName.value_or(QStringLiteral("null")));
}

// The picture's box in device pixels, the size its picture is scaled to.
QSize pictureBox(const QListView* view) {
  return (QSizeF(kPictureWidth, kPictureLoadingHeight) * view->devicePixelRatioF()).toSize();
}

bool showsPicture(const RowInputs& in) {
  return !in.deleted && in.message && in.message->messageType.value_or(QString()).toUpper() == QLatin1String("IMAGE");
}

QString fileNameOf(const messageModel& m) {
  return m.fileName && !m.fileName->isEmpty() ? *m.fileName : QStringLiteral("Document");
}

// `text` in at most two lines of `width`, the second cut with an ellipsis.
QStringList twoLines(const QString& text, const QFont& font, int width) {
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList lines;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    if (lines.size() == 1) {
      lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

BubbleFont deletedBubbleFont(int windowWidth) {
  return bubbleFontOf(13 * bubble_rules::windowTextFactor(windowWidth), QFont::Normal, true);
}

QFont deletedFont(int windowWidth) { return deletedBubbleFont(windowWidth).font; }

// A text's height in `width` guessed without shaping it: each paragraph
// takes the lines its characters fill at the font's average advance.
int estimatedTextHeight(const QString& text, const BubbleFont& font, int width, bool collapsed) {
  const qreal average = font.averageAdvance;
  int lines = 0;
  int run = 0;
  const auto endParagraph = [&] {
    lines += std::max(1, int(std::ceil(run * average / std::max(1, width))));
    run = 0;
  };
  for (const QChar c : text) {
    if (c == QLatin1Char('\n'))
      endParagraph();
    else
      ++run;
  }
  endParagraph();
  if (collapsed) lines = std::min(lines, message_text::kCollapsedLines);
  return int(std::ceil(lines * font.lineHeight));
}

// The text as one document of plain runs (never markup), under the bubble's base style.
std::shared_ptr<QTextDocument> buildDocument(const RowInputs& in, const QString& text) {
  auto document = std::make_shared<QTextDocument>();
  document->setUndoRedoEnabled(false);
  document->setDocumentMargin(0);
  const QFont base = fontOf(15 * in.scale);
  document->setDefaultFont(base);
  QTextCursor cursor(document.get());
  QTextBlockFormat block;
  block.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
  cursor.setBlockFormat(block);

  if (in.deleted) {
    QTextCharFormat format;
    format.setFont(deletedFont(in.windowWidth));
    format.setForeground(QColor(Qt::white));
    cursor.insertText(kDeletedText, format);
    return document;
  }

  const ThemeData theme = AppTheme::current();
  const message_text::Formatted formatted = message_text::parseMessage(text, in.expanded);
  const QColor plain =
      in.dark ? QColor(Qt::white) : (in.selected ? QColor(Qt::black) : AppTheme::withOpacity(Qt::black, 0.87));
  const QColor link = in.dark ? theme.primary : fromArgb(0xFF1C6BB3);
  for (const message_text::Span& span : formatted.spans) {
    QTextCharFormat format;
    QFont font = base;
    font.setWeight(span.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(span.italic);
    format.setFont(font);
    const QString piece = formatted.text.mid(span.range.start, span.range.length);
    if (span.link) {
      format.setForeground(link);
      format.setFontUnderline(true);
      format.setAnchor(true);
      format.setAnchorHref(piece);
    } else {
      format.setForeground(plain);
    }
    cursor.insertText(piece, format);
  }
  for (const message_text::Range& emoji : message_text::emojiRanges(formatted.text)) {
    QTextCursor stretch(document.get());
    stretch.setPosition(emoji.start);
    stretch.setPosition(emoji.start + emoji.length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{kEmojiFamily});
    stretch.mergeCharFormat(format);
  }
  return document;
}

bool hasRightToLeftBlock(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    if (block.textDirection() == Qt::RightToLeft) return true;
  return false;
}

// The height of the first `lines` lines of `document` as laid out.
qreal heightOfLines(const QTextDocument& document, int lines) {
  int seen = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    for (int i = 0; i < layout->lineCount(); ++i)
      if (++seen == lines) return top + layout->lineAt(i).rect().bottom();
  }
  return document.size().height();
}

// The width of the name and details column of a file card `cardWidth` wide.
int fileTextWidth(int cardWidth, bool downloaded) {
  return std::max(20, cardWidth - 16 - (kFileIcon + 14) - 10 - (downloaded ? 0 : kDownloadMark + 10));
}

// A rounded rectangle with one square bottom corner and its own bottom-right radius.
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

}  // namespace

struct MessageBubbleDelegate::Layout {
  RowInputs in;
  int height = 0;
  QRect chip;  // the band of the date chip, the row's width
  QRect bubble;
  QRect menuButton;
  QRect sender;
  QRect quote;
  QRect file;
  QRect picture;
  QRect text;  // the shown part of the text
  QRect readMore;
  QRect footer;
  // The text's document, made when the row is first painted or pointed at;
  // `documentWidth` is the width it is laid out in.
  mutable std::shared_ptr<QTextDocument> document;
  bool hasText = false;
  int documentWidth = 0;
  bool collapsible = false;
  double radius = 10;
  double bottomRightRadius = 10;
};

QTextDocument* MessageBubbleDelegate::documentOf(const Layout& layout) const {
  if (!layout.document) {
    layout.document = buildDocument(layout.in, shownTextOf(layout.in));
    layout.document->setTextWidth(layout.documentWidth);
  }
  return layout.document.get();
}

MessageBubbleDelegate::MessageBubbleDelegate(QListView* view)
    : QStyledItemDelegate(view),
      m_view(view),
      m_messageView(qobject_cast<MessageListView*>(view)),
      m_ringTurn(new QVariantAnimation(this)) {
  m_ringTurn->setStartValue(0.0);
  m_ringTurn->setEndValue(1.0);
  m_ringTurn->setDuration(ProgressRing::kCycleMs);
  m_ringTurn->setLoopCount(-1);
  connect(m_ringTurn, &QVariantAnimation::valueChanged, this, &MessageBubbleDelegate::turnRings);
  const auto repaint = [this](const QString&, QSize size, PictureFit fit) {
    if (fit == PictureFit::Cover && size == pictureBox(m_view)) m_view->viewport()->update();
  };
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this, repaint);
  connect(
      &PictureCache::instance(), &PictureCache::pictureFailed, this,
      [repaint](const QString& address, QSize size, PictureFit fit, const QString&) { repaint(address, size, fit); });
}

MessageBubbleDelegate::~MessageBubbleDelegate() = default;

QString MessageBubbleDelegate::formatDateForSeparator(const QDate& day, const QDate& today) {
  return bubble_rules::formatDateForSeparator(day, today);
}

void MessageBubbleDelegate::forgetLayouts() {
  m_heights.clear();
  m_layouts.clear();
}

std::shared_ptr<MessageBubbleDelegate::Layout> MessageBubbleDelegate::startLayout(const QModelIndex& index) const {
  auto layout = std::make_shared<Layout>();
  layout->in = inputsOf(m_view, m_messageView, index);
  return layout;
}

std::shared_ptr<const MessageBubbleDelegate::Layout> MessageBubbleDelegate::layoutFor(const QModelIndex& index,
                                                                                      int width) const {
  std::shared_ptr<Layout> layout = startLayout(index);
  const quint64 key = keyOf(layout->in, width);
  if (auto* kept = m_layouts.object(key)) return *kept;
  layOut(*layout, index, width, Precision::Measured);
  // A bubble laid out whole is one about to be shown; rows measured ahead
  // only for their heights are not.
  if (layout->in.message && isReply(*layout->in.message)) logReplyBubble(*layout->in.message);
  m_layouts.insert(key, new std::shared_ptr<const Layout>(layout));
  m_heights.insert(key, new int(layout->height));
  return layout;
}

void MessageBubbleDelegate::layOut(Layout& l, const QModelIndex& index, int width, Precision precision) const {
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
    y = l.chip.bottom() + 1 + 8;
  }

  const int maxBubble = std::max(80, int(in.windowWidth * (in.wide ? 0.6 : 0.75)));
  const int maxContent =
      std::max(40, std::min(maxBubble, width - 2 * side - (in.selected ? kMenuButton + 6 : 0)) - 2 * padX);
  const messageModel empty;
  const messageModel& m = in.message ? *in.message : empty;

  // Each part's height and natural width, top to bottom.
  int contentWidth = 0;
  int contentHeight = 0;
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
  if (!in.deleted && isReply(m)) {
    const QFontMetrics sender(fontOf(12 * s, QFont::Bold));
    const QFontMetrics line(fontOf(12 * s));
    const int iconWidth = bubble_rules::quoteIcon(m).isEmpty() ? 0 : 14 + 4;
    const int natural =
        kQuoteBar + 8 +
        std::max(advance(sender, bubble_rules::quoteSender(m)), iconWidth + advance(line, bubble_rules::quoteLine(m))) +
        8;
    place(l.quote, std::max(natural, int(120 * s)), sender.height() + line.height() + 12);
  }
  if (!in.deleted && m.hasFile()) {
    const QFontMetrics name(fontOf(13 * wf));
    const int nameWidth = int(170 * wf);
    const bool twoNameLines =
        estimate
            ? fileNameOf(m).size() * name.averageCharWidth() > nameWidth
            : name.boundingRect(QRect(0, 0, nameWidth, 1000), Qt::TextWordWrap, fileNameOf(m)).height() > name.height();
    const int lines = twoNameLines ? 2 : 1;
    const int textHeight = lines * name.height() + (m.fileSize ? name.height() : 0);
    place(l.file, int(260 * wf), std::max(kFileIcon + 14, textHeight) + 16);
  }
  if (showsPicture(in)) place(l.picture, kPictureWidth, kPictureLoadingHeight);

  const QString text = shownTextOf(in);
  if (!text.isEmpty()) {
    l.collapsible = !in.deleted && message_text::shouldShowSeeMore(text);
    l.hasText = true;
    l.documentWidth = maxContent;
    const QString shown = in.deleted ? kDeletedText : text;
    const BubbleFont textFont = in.deleted ? deletedBubbleFont(in.windowWidth) : bubbleFontOf(15 * s);
    const QFont& font = textFont.font;
    const qreal lineAdvance =
        !estimate && isPlainLine(shown) ? QFontMetricsF(font).horizontalAdvance(shown) : maxContent;
    if (estimate) {
      place(l.text, 0, estimatedTextHeight(shown, textFont, maxContent, l.collapsible && !in.expanded));
    } else if (lineAdvance + 3 < maxContent) {
      // Most texts are one short line: measured without laying a document out.
      place(l.text, int(std::ceil(lineAdvance)) + 3, int(std::ceil(textFont.lineHeight)));
    } else {
      // Lines as wide as the widest one wrap the same way as lines of the full
      // width, so the text takes only what it needs.
      l.document = buildDocument(in, text);
      l.document->setTextWidth(maxContent);
      const int ideal = std::min(maxContent, int(std::ceil(l.document->idealWidth())) + 1);
      qreal height = l.document->size().height();
      if (l.collapsible && !in.expanded) height = heightOfLines(*l.document, message_text::kCollapsedLines);
      place(l.text, ideal, int(std::ceil(height)));
      // A right-to-left paragraph aligns to the right edge of the width it is
      // laid out in, which must then be the bubble's, or the text lies
      // outside it unseen. Only then is it laid out again: that costs a
      // second shaping of the text.
      if (ideal < maxContent && hasRightToLeftBlock(*l.document)) {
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
    int footerWidth = estimate ? 0 : advance(time, index.data(MessageListModel::TimeTextRole).toString());
    if (m.isModified.value_or(false))
      footerWidth += advance(QFontMetrics(fontOf(9 * s, QFont::Normal, true)), QStringLiteral("Edited")) + 6;
    if (in.mine && !in.deleted) footerWidth += 14 + 4;
    place(l.footer, footerWidth, std::max(time.height(), 14));
  }

  // Parts as wide as the bubble: the quote, the file card and the footer.
  for (QRect* part : {&l.quote, &l.file, &l.footer})
    if (!part->isNull()) part->setWidth(contentWidth);

  const int bubbleWidth = contentWidth + 2 * padX;
  const int bubbleHeight = contentHeight + 2 * padY;
  int left = in.mine ? width - side - bubbleWidth : side;
  if (in.selected) {
    if (in.mine) {
      l.menuButton = QRect(left - 6 - kMenuButton, y + bubbleHeight - kMenuButton, kMenuButton, kMenuButton);
    } else {
      l.menuButton = QRect(left + bubbleWidth + 6, y + bubbleHeight - kMenuButton, kMenuButton, kMenuButton);
    }
  }
  l.bubble = QRect(left, y, bubbleWidth, bubbleHeight);
  const QPoint inside = l.bubble.topLeft() + QPoint(padX, padY);
  for (QRect* part : {&l.sender, &l.quote, &l.file, &l.picture, &l.text, &l.readMore, &l.footer})
    if (!part->isNull()) part->translate(inside);
  l.height = std::max(l.bubble.bottom(), l.menuButton.isNull() ? 0 : l.menuButton.bottom()) + 1 + rowGap +
             int(std::ceil(in.heightScale));  // room for the shadow
}

QSize MessageBubbleDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int width = m_view->viewport()->width();
  const std::shared_ptr<Layout> layout = startLayout(index);
  if (const int* height = m_heights.object(keyOf(layout->in, width))) return {width, *height};
  m_estimateGiven = true;
  layOut(*layout, index, width, Precision::Estimated);
  return {width, layout->height};
}

int MessageBubbleDelegate::measuredHeight(const QModelIndex& index, int width, bool keepLayout) const {
  if (keepLayout) return layoutFor(index, width)->height;
  const std::shared_ptr<Layout> layout = startLayout(index);
  const quint64 key = keyOf(layout->in, width);
  if (const int* height = m_heights.object(key)) return *height;
  layOut(*layout, index, width, Precision::Measured);
  m_heights.insert(key, new int(layout->height));
  return layout->height;
}

bool MessageBubbleDelegate::isMeasured(const QModelIndex& index, int width) const {
  return m_heights.contains(keyOf(inputsOf(m_view, m_messageView, index), width));
}

bool MessageBubbleDelegate::takeEstimateGiven() const { return std::exchange(m_estimateGiven, false); }

void MessageBubbleDelegate::paintPicture(QPainter* painter, const QRect& box, const QPixmap& picture, bool dark) {
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  painter->save();
  painter->setClipPath(clip, Qt::IntersectClip);
  if (picture.isNull()) {
    painter->fillRect(box, AppTheme::withOpacity(dark ? Qt::white : Qt::black, dark ? 0.08 : 0.06));
    AppIcon::paint(*painter, QRectF(box.center() - QPointF(16, 16), QSizeF(32, 32)), QStringLiteral("image"),
                   AppTheme::grey(), 32);
  } else {
    // Cropped to fill the box, keeping the picture's proportions.
    const QSize scaled = picture.size().scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRect target(box.center() - QPoint(scaled.width() / 2, scaled.height() / 2), scaled);
    painter->drawPixmap(target, picture);
  }
  painter->restore();
}

QPixmap MessageBubbleDelegate::messagePicture(const QString& address, PictureState* state) const {
  PictureCache& cache = PictureCache::instance();
  const QSize box = pictureBox(m_view);
  const QPixmap picture = address.isEmpty() ? QPixmap() : cache.pictureFor(address, box, PictureFit::Cover);
  if (!picture.isNull())
    *state = PictureState::Shown;
  else if (address.isEmpty() || cache.hasFailed(address, box, PictureFit::Cover))
    *state = PictureState::Missing;
  else
    *state = PictureState::Loading;
  return picture;
}

MessageBubbleDelegate::PictureState MessageBubbleDelegate::pictureState(const QModelIndex& index) const {
  const RowInputs in = inputsOf(m_view, m_messageView, index);
  if (!showsPicture(in)) return PictureState::Missing;
  PictureState state = PictureState::Missing;
  messagePicture(in.message->fileUrl(), &state);
  return state;
}

bool MessageBubbleDelegate::ringsTurning() const { return m_ringTurn->state() == QAbstractAnimation::Running; }

void MessageBubbleDelegate::paintMessagePicture(QPainter* painter, const QRect& box, const QPoint& rowTopLeft,
                                                const QString& address, bool dark) const {
  PictureState state = PictureState::Missing;
  const QPixmap picture = messagePicture(address, &state);
  if (state != PictureState::Loading) {
    paintPicture(painter, box, picture, dark);
    return;
  }
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  painter->save();
  painter->setClipPath(clip, Qt::IntersectClip);
  painter->fillRect(box, AppTheme::withOpacity(dark ? Qt::white : Qt::black, dark ? 0.08 : 0.06));
  painter->restore();
  const QRectF ring(QPointF(box.center()) - QPointF(kPictureRing / 2.0, kPictureRing / 2.0),
                    QSizeF(kPictureRing, kPictureRing));
  ProgressRing::paintArc(*painter, ring, AppTheme::current().primary, 4, m_ringTurn->currentValue().toDouble());
  m_rings += ring.toAlignedRect().translated(rowTopLeft).adjusted(-1, -1, 1, 1);
  if (m_ringTurn->state() != QAbstractAnimation::Running) m_ringTurn->start();
}

void MessageBubbleDelegate::turnRings() {
  // Rings no longer painted (their pictures came, or they left the view) stop the turning.
  if (m_rings.isEmpty()) {
    m_ringTurn->stop();
    return;
  }
  m_view->viewport()->update(std::exchange(m_rings, QRegion()));
}

QPixmap MessageBubbleDelegate::fileIconPicture(const QString& file) const {
  const QString base = config::fileIconsUrl();
  if (base.isEmpty()) return {};
  if (auto kept = m_fileIcons.constFind(file); kept != m_fileIcons.cend()) return *kept;
  m_fileIcons.insert(file, QPixmap());  // asked once; a failure keeps the fallback
  const QUrl address(base.endsWith(QLatin1Char('/')) ? base + file : base + QLatin1Char('/') + file);
  auto* fetch = new NetworkPicture(address, const_cast<MessageBubbleDelegate*>(this));
  connect(fetch, &NetworkPicture::finished, this, [this, fetch, file](const QImage& image) {
    fetch->deleteLater();
    if (image.isNull()) return;
    m_fileIcons.insert(file, QPixmap::fromImage(image.scaled(kFileIcon * 2, kFileIcon * 2, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation)));
    m_view->viewport()->update();
  });
  return {};
}

void MessageBubbleDelegate::paintFileCard(QPainter* painter, const Layout& l, const QModelIndex& index) const {
  const RowInputs& in = l.in;
  const messageModel& m = *in.message;
  const double wf = bubble_rules::windowTextFactor(in.windowWidth);
  const QRect card = l.file;
  painter->setPen(Qt::NoPen);
  painter->setBrush(in.selected ? AppTheme::withOpacity(fromArgb(0xFF1C6BB3), 0.15)
                                : (in.dark ? AppTheme::withOpacity(Qt::black, 0.2) : fromArgb(0xFFF5F5F5)));
  painter->drawRoundedRect(card, 8, 8);

  const QString name = fileNameOf(m);
  const bool pdf = m.isPDF();
  const bool image = m.isImage();
  const QRect tile(card.left() + 8, card.center().y() - (kFileIcon + 14) / 2, kFileIcon + 14, kFileIcon + 14);
  painter->setBrush(in.dark ? AppTheme::withOpacity(Qt::black, in.mine ? 0.2 : 0.3)
                            : (image ? AppTheme::imageIconColor() : fromArgb(0xFFE1F4F3)));
  painter->drawRoundedRect(tile, 6, 6);
  const bubble_rules::FileIcon icon = bubble_rules::fileIcon(name, pdf, image);
  const QRect iconBox(tile.center() - QPoint(kFileIcon / 2, kFileIcon / 2), QSize(kFileIcon, kFileIcon));
  const QPixmap loaded = fileIconPicture(icon.file);
  if (loaded.isNull()) {
    AppIcon::paint(*painter, iconBox, icon.fallbackSymbol, icon.fallbackColor, kFileIcon);
  } else {
    const QSize fitted = loaded.size().scaled(iconBox.size(), Qt::KeepAspectRatio);
    painter->drawPixmap(QRect(iconBox.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), loaded);
  }

  const bool markShown = !in.downloaded;
  const int textLeft = tile.right() + 1 + 10;
  const int textRight = textLeft + fileTextWidth(card.width(), in.downloaded);
  const QFont nameFont = fontOf(13 * wf);
  const QFontMetrics metrics(nameFont);
  const QColor primaryText = AppTheme::getTextColor();
  const QStringList nameLines = twoLines(name, nameFont, textRight - textLeft);
  const int lineHeight = metrics.height();
  int top = card.center().y() - (int(nameLines.size()) + (m.fileSize ? 1 : 0)) * lineHeight / 2;
  painter->setFont(nameFont);
  painter->setPen(in.selected ? (in.dark ? QColor(Qt::white) : QColor(Qt::black)) : primaryText);
  for (const QString& line : nameLines) {
    painter->drawText(QRect(textLeft, top, textRight - textLeft, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
    top += lineHeight;
  }
  if (m.fileSize) {
    QFont small = fontOf(5);
    QFont extension = fontOf(13 * wf, QFont::Medium);
    const QString size = bubble_rules::formatFileSize(*m.fileSize) + QLatin1Char(' ');
    int x = textLeft;
    const QRect line(textLeft, top, textRight - textLeft, metrics.height());
    painter->setPen(primaryText);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, size);
    x += metrics.horizontalAdvance(size);
    painter->setFont(small);
    const QString dot = QStringLiteral("● ");
    painter->drawText(QRect(x, top, std::max(0, textRight - x), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      dot);
    x += QFontMetrics(small).horizontalAdvance(dot);
    painter->setFont(extension);
    painter->drawText(
        QRect(x, top, std::max(0, textRight - x), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(extension).elidedText(bubble_rules::fileExtension(m), Qt::ElideRight, std::max(0, textRight - x)));
  }
  if (markShown) {
    const QRect mark(card.right() - 8 - kDownloadMark, card.center().y() - kDownloadMark / 2, kDownloadMark,
                     kDownloadMark);
    AppIcon::paint(*painter, mark, QStringLiteral("download"),
                   in.selected ? (in.dark ? QColor(Qt::white) : QColor(Qt::black)) : AppTheme::current().primary,
                   kDownloadMark);
  }
  Q_UNUSED(index);
}

void MessageBubbleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const std::shared_ptr<const Layout> kept = layoutFor(index, option.rect.width());
  const Layout& l = *kept;
  const RowInputs& in = l.in;
  if (!in.message) return;
  const messageModel& m = *in.message;
  const ThemeData theme = AppTheme::current();
  const double s = in.scale;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->translate(option.rect.topLeft());

  if (!l.chip.isNull()) {
    const double f = bubble_rules::dateChipFactor(in.windowWidth);
    const QFont font = fontOf(16 * f, QFont::Medium);
    const QString label = formatDateForSeparator(index.data(MessageListModel::DateSeparatorDayRole).toDate(),
                                                 Clock::current().now().toLocalTime().date());
    const int labelWidth = QFontMetrics(font).horizontalAdvance(label) + int(28 * f);
    const QRect chip(l.chip.center().x() - labelWidth / 2, l.chip.top(), labelWidth, l.chip.height());
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withOpacity(Qt::black, in.dark ? 0.06 : 0.03));
    painter->drawRoundedRect(chip.translated(0, 1), 8 * f, 8 * f);
    painter->setBrush(in.dark ? AppTheme::withOpacity(fromArgb(0xFF424242), 0.8) : fromArgb(0xFFE1F4F3));
    painter->drawRoundedRect(chip, 8 * f, 8 * f);
    QFont spaced = font;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    painter->setFont(spaced);
    painter->setPen(AppTheme::getTextColor());
    painter->drawText(chip, Qt::AlignCenter, label);
  }

  // The bubble: its shadow, its fill by state and, when selected, its border.
  QColor fill;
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
  const QPainterPath path = bubblePath(l.bubble, l.radius, l.bottomRightRadius, !in.mine, in.mine);
  painter->setPen(Qt::NoPen);
  // The shadow, moved down and blurred a little, only where the bubble does
  // not cover it: a see-through fill must not darken over it.
  const ShadowSpec shadow{AppTheme::withOpacity(Qt::black, in.dark ? 0.2 : 0.08), QPointF(0, in.heightScale), 2 * s};
  shadow.paint(*painter, path, true);
  painter->setBrush(fill);
  if (in.selected) painter->setPen(QPen(AppTheme::withOpacity(AppTheme::blue(), 0.3), s));
  painter->drawPath(path);
  painter->setPen(Qt::NoPen);

  if (!l.menuButton.isNull()) {
    painter->setBrush(AppTheme::withOpacity(Qt::black, 0.15));
    painter->drawEllipse(QRectF(l.menuButton).translated(0, 1));
    painter->setBrush(theme.primary);
    painter->drawEllipse(l.menuButton);
    AppIcon::paint(*painter, l.menuButton, QStringLiteral("more_vert"), Qt::white, 18);
  }

  if (!l.sender.isNull()) {
    const QFont font = fontOf(13 * s, QFont::Bold);
    const QString name = bubble_rules::senderName(m);
    painter->setFont(font);
    painter->setPen(in.deleted    ? AppTheme::withOpacity(Qt::white, 0.7)
                    : in.selected ? AppTheme::blue()
                                  : AppTheme::getRandomColor(name));
    painter->drawText(l.sender, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(font).elidedText(name, Qt::ElideRight, l.sender.width()));
  }

  if (!l.quote.isNull()) {
    const QRect quote = l.quote;
    QPainterPath box;
    box.addRoundedRect(quote, 6, 6);
    painter->save();
    painter->setClipPath(box, Qt::IntersectClip);
    painter->fillRect(quote, AppTheme::withOpacity(Qt::black, in.dark ? 0.2 : 0.05));
    painter->fillRect(QRect(quote.left(), quote.top(), kQuoteBar, quote.height()),
                      in.mine ? AppTheme::withOpacity(Qt::white, 0.8) : AppTheme::blue());
    painter->restore();
    const QFont senderFont = fontOf(12 * s, QFont::Bold);
    const QFont lineFont = fontOf(12 * s);
    const QRect lines = quote.adjusted(kQuoteBar + 8, 6, -8, -6);
    const int senderHeight = QFontMetrics(senderFont).height();
    painter->setFont(senderFont);
    painter->setPen(in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.9) : AppTheme::withOpacity(Qt::black, 0.87))
                            : AppTheme::blue());
    painter->drawText(QRect(lines.left(), lines.top(), lines.width(), senderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(senderFont).elidedText(bubble_rules::quoteSender(m), Qt::ElideRight, lines.width()));
    const QColor lineColour =
        in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.7) : AppTheme::withOpacity(Qt::black, 0.87))
                : fromArgb(0xFF757575);
    QRect line(lines.left(), lines.top() + senderHeight, lines.width(), lines.height() - senderHeight);
    const QString icon = bubble_rules::quoteIcon(m);
    if (!icon.isEmpty()) {
      AppIcon::paint(*painter, QRectF(line.left(), line.center().y() - 7, 14, 14), icon, lineColour, 14);
      line.setLeft(line.left() + 18);
    }
    painter->setFont(lineFont);
    painter->setPen(lineColour);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(lineFont).elidedText(bubble_rules::quoteLine(m), Qt::ElideRight, line.width()));
  }

  if (!l.file.isNull()) paintFileCard(painter, l, index);
  if (!l.picture.isNull()) paintMessagePicture(painter, l.picture, option.rect.topLeft(), m.fileUrl(), in.dark);

  if (l.hasText && !(m_messageView && m_messageView->showsTextInEditor(index))) {
    documentOf(l);
    painter->save();
    painter->translate(l.text.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, in.deleted ? AppTheme::withOpacity(Qt::white, 0.7)
                                             : in.dark  ? QColor(Qt::white)
                                                        : QColor(Qt::black));
    context.clip = QRectF(0, 0, l.text.width(), l.text.height());
    painter->setClipRect(context.clip, Qt::IntersectClip);
    l.document->documentLayout()->draw(painter, context);
    painter->restore();
  }

  if (!l.readMore.isNull()) {
    const QColor colour = in.selected ? AppTheme::blue() : theme.primary;
    const QFont font = fontOf(11 * s, QFont::DemiBold);
    painter->setBrush(AppTheme::withOpacity(colour, in.selected ? 0.2 : 0.1));
    painter->drawRoundedRect(l.readMore, l.readMore.height() / 2.0, l.readMore.height() / 2.0);
    const QString label = in.expanded ? QStringLiteral("Show less") : QStringLiteral("Read more");
    const QRect inner = l.readMore.adjusted(int(8 * s), 0, -int(8 * s), 0);
    painter->setFont(font);
    painter->setPen(colour);
    painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, label);
    AppIcon::paint(*painter, QRectF(inner.right() - 16, inner.center().y() - 8, 16, 16),
                   in.expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), colour, 16);
  }

  // The footer, right-aligned: "Edited", the time and, on own messages, the delivery mark.
  {
    QRect footer = l.footer;
    if (in.mine && !in.deleted) {
      const bool read = m.readTime.has_value();
      const bool ticked = read || m.deliveredTime.has_value();
      const QColor colour = in.selected ? AppTheme::blue()
                            : read      ? fromArgb(0xFF34B7F1)
                                        : (in.dark ? fromArgb(0xFFB0B0B0) : fromArgb(0xFF757575));
      AppIcon::paint(*painter, QRectF(footer.right() - 13, footer.center().y() - 7, 14, 14),
                     ticked ? QStringLiteral("done_all") : QStringLiteral("done"), colour, 14);
      footer.setRight(footer.right() - 18);
    }
    const QFont timeFont = fontOf(11 * s);
    const QString time = index.data(MessageListModel::TimeTextRole).toString();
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
  painter->restore();
}

MessageBubbleDelegate::Hit MessageBubbleDelegate::hitAt(const QModelIndex& index, const QRect& rowRect,
                                                        const QPoint& position) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, rowRect.width());
  const Layout& l = *kept;
  const QPoint p = position - rowRect.topLeft();
  if (l.menuButton.contains(p)) return {Part::MenuButton, {}};
  if (!l.bubble.contains(p)) return {};
  if (l.sender.contains(p)) return {Part::Sender, {}};
  if (l.quote.contains(p)) return {Part::Quote, {}};
  if (l.file.contains(p)) return {Part::File, {}};
  if (l.readMore.contains(p)) return {Part::ReadMore, {}};
  if (l.hasText && l.text.contains(p)) {
    documentOf(l);
    const QString anchor = l.document->documentLayout()->anchorAt(QPointF(p - l.text.topLeft()));
    if (!anchor.isEmpty()) return {Part::Link, QUrl(anchor)};
    return {Part::Text, {}};
  }
  return {Part::Bubble, {}};
}

QRect MessageBubbleDelegate::textRect(const QModelIndex& index, const QRect& rowRect) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, rowRect.width());
  return kept->hasText ? kept->text.translated(rowRect.topLeft()) : QRect();
}

std::shared_ptr<const QTextDocument> MessageBubbleDelegate::textDocument(const QModelIndex& index, int width) const {
  if (!index.isValid()) return {};
  const std::shared_ptr<const Layout> kept = layoutFor(index, width);
  if (!kept->hasText) return {};
  documentOf(*kept);
  // Shares the layout's life: the document lives as long as someone holds it.
  return std::shared_ptr<const QTextDocument>(kept, kept->document.get());
}

bool MessageBubbleDelegate::textToggles(const QModelIndex& index, int width) const {
  return index.isValid() && layoutFor(index, width)->collapsible;
}
