#pragma once

#include <QIconEngine>

// The application's logo as an icon, read from the PNG shipped for each size
// whenever a size is asked for and kept by nobody: a window icon is handed to
// the window system once, so holding every size decoded would only cost memory.
// A size that is not shipped is scaled from the next larger one. Every mode and
// state looks the same, as a window icon has only one.
class LogoIconEngine : public QIconEngine {
 public:
  // The edges, in pixels, the logo is shipped at.
  static const QList<int>& edges();

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
  QIconEngine* clone() const override;
  QString key() const override;
};
