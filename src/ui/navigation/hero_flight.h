#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class Navigator;
class PageTransition;
class QPropertyAnimation;

// A picture that flies over the navigator's pages while one page moves in or
// out: drawn whole, its aspect kept, inside a frame that moves and grows (or
// shrinks) from where the picture stands on one page to where it stands on
// the other. The widgets at both ends are hidden while it flies, so the
// picture is seen once. It takes the page movement's duration and lands when
// that movement ends, however it ends (run out, finished early, page gone);
// then the ends are shown again and the flight goes. Purely visual.
class HeroFlight : public QWidget {
  Q_OBJECT
 public:
  // `from` and `to` in the navigator's coordinates; `ends` are hidden until it lands.
  static HeroFlight* launch(Navigator* navigator, PageTransition* movement, const QPixmap& picture, const QRect& from,
                            const QRect& to, const QList<QWidget*>& ends);

  // A better picture that arrived during the flight (the full one for a cut-out).
  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return m_picture; }
  QRect from() const { return m_from; }
  QRect to() const { return m_to; }
  bool hasLanded() const { return m_landed; }
  // The running animation of the frame, for a look at a moment of it.
  QPropertyAnimation* animation() const { return m_animation; }

 signals:
  void landed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HeroFlight(Navigator* navigator, const QPixmap& picture, const QRect& from, const QRect& to,
             const QList<QWidget*>& ends);
  void land();

  QPixmap m_picture;
  QRect m_from, m_to;
  QList<QPointer<QWidget>> m_ends;
  QPropertyAnimation* m_animation;
  bool m_landed = false;
};
