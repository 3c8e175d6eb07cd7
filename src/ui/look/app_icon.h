#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

class QAbstractButton;
class QPainter;

// A Material icon, named ("close", "broken_image") or given by code point,
// drawn at AppTextStyles::scale of its size × the root's font scale, so icons
// grow with the window and the user's font scale like text does.
class AppIcon : public QWidget {
  Q_OBJECT
 public:
  // No colour means black.
  explicit AppIcon(const QString& symbol, const QColor& color = {}, double size = 24, QWidget* parent = nullptr);
  explicit AppIcon(char32_t codePoint, const QColor& color = {}, double size = 24, QWidget* parent = nullptr);

  QString symbol() const { return m_symbol; }
  QColor color() const { return m_color; }
  double iconSize() const { return m_size; }
  void setSymbol(const QString& symbol);
  void setColor(const QColor& color);
  // A new size, drawn at the scale and font scale as the first one was.
  void setIconSize(double size);
  // The edge of the square it is drawn in, in device-independent pixels.
  double drawnSize() const { return m_drawnSize; }

  // The edge an icon of `size` is drawn at in `context`'s window (or in a
  // window `windowWidth` wide): its width factor × the root's font scale.
  // For icons that buttons and labels draw, which follow the same rule.
  static double scaledSize(const QWidget* context, double size);
  static double scaledSize(int windowWidth, double size);
  // Gives `button` the icon of `symbol` at scaledSize(button, size), in whole pixels.
  static void showOn(QAbstractButton* button, const QString& symbol, const QColor& color, double size);
  // The same at scaledSize(windowWidth, size), for a button not yet in its window.
  static void showOn(QAbstractButton* button, const QString& symbol, const QColor& color, double size, int windowWidth);

  // The icon font's family; the font is loaded on first use.
  static QString fontFamily();
  // Draws `symbol` centred in `box` at `pixelSize`.
  static void paint(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& color, double pixelSize);
  // The symbol as a QIcon for buttons and actions, `pixelSize` square.
  static QIcon icon(const QString& symbol, const QColor& color, int pixelSize);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshSize();

  QString m_symbol;
  QColor m_color;
  double m_size;
  double m_drawnSize = 0;
};
