/*
 * Measures and draws the card that a bubble shows for a file. size() gives the layout a box in
 * advance and paint() later fills the rectangle the layout stored, so the two must agree on the
 * name's font and the tile's dimensions. Icons arrive asynchronously: paint() draws what the cache
 * holds at that moment, and a finished download stores its pixmap and has the view repaint.
 * Painting is const, which is why the cache it fills is mutable.
 */
#include "lists/bubble_file_card.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QUrl>

#include "config/app_config.h"
#include "files/download_names.h"
#include "lists/bubble_rules.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "records/message_model.h"
#include "widgets/network_picture.h"

using bubble_layout::fontOf;
using bubble_layout::fromArgb;

namespace {

constexpr int kFileIcon = 30;
constexpr int kDownloadMark = 30;

// A missing name and an empty one both become "Document", so measuring and painting have a text to
// work with.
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
      // The second line is given all the remaining text, not just what wrapping put there, so the
      // ellipsis appears when more was left over. Layout stops here, so a long name costs no more
      // than two lines.
      lines << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

// The width of the name and details column of a file card `cardWidth` wide.
int fileTextWidth(int cardWidth, bool downloaded) {
  // A card 260 wide loses 16 for margins, 44 for the tile and 10 for the gap, which leaves 190;
  // the download mark takes another 40, leaving 150. The floor of 20 keeps the width positive in a
  // very narrow card.
  return std::max(20, cardWidth - 16 - (kFileIcon + 14) - 10 - (downloaded ? 0 : kDownloadMark + 10));
}

}  // namespace

BubbleFileCard::BubbleFileCard(QAbstractItemView* view) : QObject(view), m_view(view) {}

QSize BubbleFileCard::size(const messageModel& m, double wf, bool estimate) {
  const QFontMetrics name(fontOf(13 * wf));
  const int nameWidth = int(170 * wf);
  // The estimate multiplies the character count by the average width: 30 characters of 7 pixels
  // make 210, more than 170, so two lines. The exact branch wraps the name and checks whether it
  // grew taller than one line.
  const bool twoNameLines =
      estimate
          ? fileNameOf(m).size() * name.averageCharWidth() > nameWidth
          : name.boundingRect(QRect(0, 0, nameWidth, 1000), Qt::TextWordWrap, fileNameOf(m)).height() > name.height();
  const int lines = twoNameLines ? 2 : 1;
  const int textHeight = lines * name.height() + (m.fileSize ? name.height() : 0);
  // The taller of tile and text decides, plus 8 above and below. With 16 pixel lines, two name
  // lines and a size line make 48, more than the tile's 44, so the card is 64 high.
  return {int(260 * wf), std::max(kFileIcon + 14, textHeight) + 16};
}

QPixmap BubbleFileCard::iconPicture(const QString& file) const {
  const QString base = config::fileIconsUrl();
  if (base.isEmpty()) return {};
  // A null entry counts as found, so repainting during a download does not start a second one.
  if (auto kept = m_icons.constFind(file); kept != m_icons.cend()) return *kept;
  m_icons.insert(file, QPixmap());  // asked once; a failure keeps the fallback
  const QUrl address(base.endsWith(QLatin1Char('/')) ? base + file : base + QLatin1Char('/') + file);
  // The connection's context is this card, so the lambda is cut off when the card is destroyed and
  // cannot reach a dead cache. The const_cast is needed because the request starts from const
  // painting code.
  auto* fetch = new NetworkPicture(address, const_cast<BubbleFileCard*>(this));
  connect(fetch, &NetworkPicture::finished, this, [this, fetch, file](const QImage& image) {
    // Deleted later, not at once, because this object is still emitting the signal.
    fetch->deleteLater();
    if (image.isNull()) return;
    // Kept at twice the drawn size, at most 60 pixels a side for a 30 pixel box, which leaves
    // detail for high-density screens.
    m_icons.insert(file, QPixmap::fromImage(image.scaled(kFileIcon * 2, kFileIcon * 2, Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
    m_view->viewport()->update();
  });
  return {};
}

void BubbleFileCard::paint(QPainter* painter, const bubble_layout::Layout& l) const {
  const bubble_layout::RowInputs& in = l.in;
  // The message is dereferenced without a test, so paint() may be called only for a row that has
  // one.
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
  const QPixmap loaded = iconPicture(icon.file);
  if (loaded.isNull()) {
    AppIcon::paint(*painter, iconBox, icon.fallbackSymbol, icon.fallbackColor, kFileIcon);
  } else {
    // A pixmap of 60 by 40 is drawn 30 by 20 and centred, so an oblong icon is not stretched to
    // the square box.
    const QSize fitted = loaded.size().scaled(iconBox.size(), Qt::KeepAspectRatio);
    painter->drawPixmap(QRect(iconBox.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), loaded);
  }

  const bool markShown = !in.downloaded;
  // QRect::right() is the last pixel inside the tile, so 1 steps outside it and 10 is the gap.
  const int textLeft = tile.right() + 1 + 10;
  const int textRight = textLeft + fileTextWidth(card.width(), in.downloaded);
  const QFont nameFont = fontOf(13 * wf);
  const QFontMetrics metrics(nameFont);
  const QColor primaryText = AppTheme::getTextColor();
  const QStringList nameLines = twoLines(download_names::shownName(name), nameFont, textRight - textLeft);
  const int lineHeight = metrics.height();
  // Centres the lines as one block: three lines of 16 around a centre at 100 start at 100 - 24 =
  // 76.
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
    // `x` moves along the line as size, dot and extension are drawn. Each piece must be measured
    // in the font it is drawn with, or the next one overlaps it or leaves a hole; the size still
    // uses the name's font.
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
    // fileTextWidth() has already kept this space free of text, so the two must change together.
    const QRect mark(card.right() - 8 - kDownloadMark, card.center().y() - kDownloadMark / 2, kDownloadMark,
                     kDownloadMark);
    AppIcon::paint(*painter, mark, QStringLiteral("download"),
                   in.selected ? (in.dark ? QColor(Qt::white) : QColor(Qt::black)) : AppTheme::current().primary,
                   kDownloadMark);
  }
}
