#pragma once

#include <QColor>
#include <QObject>

class QPainter;
class QRect;
class QWidget;

// What lies behind the conversation's messages: a plain colour by theme and
// over it the wallpaper picture (a build-time address), covering the area,
// faint, and darkened in the dark theme. Until the picture is in, and when
// there is none, the plain colour alone.
class ConversationBackdrop : public QObject {
  Q_OBJECT
 public:
  // Paints on `surface`, which is repainted when the wallpaper arrives.
  explicit ConversationBackdrop(QWidget* surface);

  void paint(QPainter& painter, const QRect& area) const;

  static QColor plainColour();

 private:
  QWidget* m_surface;
};
