/*
 * Draws symbols as text in an icon font, either in a widget of its own or as a QIcon handed to a
 * button. Both ways end in paint, which takes its font from iconFont and so from the family that
 * fontFamily loads once. Sizes pass through scaledSize and then wholePixelSize, so the square and
 * the glyph are rounded alike. The widget measures itself again when its appearance callback runs,
 * while a button keeps its icon until showOn is called again.
 */
#include "look/app_icon.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/appearance_watch.h"
#include "look/icon_font_data.h"

namespace {

const QString kIconFontFile = QStringLiteral("MaterialIcons-Regular.ttf");

// Where the build could not cut the icon font down, the system's whole font is
// used; the application registers the file itself so it does not depend on the
// font configuration having indexed it.
// Names are compared here rather than given to the iterator as a filter: a
// filter is compiled into a regular expression, which loads and JIT-compiles
// PCRE2 on the way to the first screen.
QString locateIconFont() {
  const QStringList fontFolders = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                            QStringLiteral("fonts"), QStandardPaths::LocateDirectory);
  // The folders come in order of precedence, the user's own before the system's, and the first
  // match wins.
  for (const QString& folder : fontFolders) {
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      files.next();
      if (files.fileName().compare(kIconFontFile, Qt::CaseInsensitive) == 0) return files.filePath();
    }
  }
  return {};
}

QFont iconFont(double pixelSize) {
  QFont font(AppIcon::fontFamily());
  font.setPixelSize(wholePixelSize(pixelSize));
  // Without merging, a symbol the icon font lacks is not borrowed from another typeface.
  font.setStyleStrategy(QFont::NoFontMerging);
  return font;
}

}  // namespace

AppIcon::AppIcon(const QString& symbol, const QColor& color, double size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_color(color.isValid() ? color : QColor(Qt::black)), m_size(size) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  AppearanceWatch::attach(this, [this] { refreshSize(); });
}

// A code point above U+FFFF becomes two UTF-16 units here, so the symbol has to be a string and
// not a single QChar.
AppIcon::AppIcon(char32_t codePoint, const QColor& color, double size, QWidget* parent)
    : AppIcon(QString::fromUcs4(&codePoint, 1), color, size, parent) {}

void AppIcon::setSymbol(const QString& symbol) {
  m_symbol = symbol;
  update();
}

void AppIcon::setColor(const QColor& color) {
  m_color = color.isValid() ? color : QColor(Qt::black);
  update();
}

void AppIcon::setIconSize(double size) {
  m_size = size;
  refreshSize();
}

// In a window 800 wide with a text scale of 1, a size of 24 gives 24 × 1.05 = 25.2, which callers
// round to 25.
double AppIcon::scaledSize(const QWidget* context, double size) {
  return AppTextStyles::scale(context, size) * AppearanceState::textScale();
}

double AppIcon::scaledSize(int windowWidth, double size) {
  return size * AppTextStyles::widthFactor(windowWidth) * AppearanceState::textScale();
}

namespace {

void showIconAt(QAbstractButton* button, const QString& symbol, const QColor& color, double edgeSize) {
  const int edge = wholePixelSize(edgeSize);
  button->setIcon(AppIcon::icon(symbol, color, edge));
  button->setIconSize({edge, edge});
}

}  // namespace

void AppIcon::showOn(QAbstractButton* button, const QString& symbol, const QColor& color, double size) {
  showIconAt(button, symbol, color, scaledSize(button, size));
}

// A button without a parent is its own window(), so its own width would choose the factor; the
// caller's width takes its place.
void AppIcon::showOn(QAbstractButton* button, const QString& symbol, const QColor& color, double size,
                     int windowWidth) {
  showIconAt(button, symbol, color, scaledSize(windowWidth, size));
}

void AppIcon::refreshSize() {
  // Kept unrounded: paintEvent hands it to iconFont, which rounds it the same way as the edge
  // below.
  m_drawnSize = scaledSize(this, m_size);
  const int edge = wholePixelSize(m_drawnSize);
  setFixedSize(edge, edge);
  update();
}

QString AppIcon::fontFamily() {
  static const QString family = [] {
    // The built-in font is static data, which the font database reads in place.
    const QByteArrayView shipped = shippedIconFont();
    int id = shipped.isEmpty()
                 ? -1
                 : QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(shipped.data(), shipped.size()));
    // Reached both when no font is built in and when the built-in data does not load.
    if (id < 0) {
      const QString file = locateIconFont();
      id = file.isEmpty() ? -1 : QFontDatabase::addApplicationFont(file);
    }
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
  }();
  return family;
}

void AppIcon::paint(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& color,
                    double pixelSize) {
  painter.save();
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(iconFont(pixelSize));
  painter.setPen(color);
  painter.drawText(box, Qt::AlignCenter, symbol);
  painter.restore();
}

QIcon AppIcon::icon(const QString& symbol, const QColor& color, int pixelSize) {
  // Twice the pixels at a ratio of 2: a size of 24 gives a 48 by 48 pixmap that is still painted
  // in 24 by 24 coordinates.
  QPixmap pixmap(pixelSize * 2, pixelSize * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  paint(painter, QRectF(0, 0, pixelSize, pixelSize), symbol, color, pixelSize);
  painter.end();
  return QIcon(pixmap);
}

void AppIcon::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, rect(), m_symbol, m_color, m_drawnSize);
}
