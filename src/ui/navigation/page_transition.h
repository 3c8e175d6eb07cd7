#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QWidget;

// How a route's page enters: sliding in from the right edge, or fading in.
// Leaving, it plays the same movement backwards.
enum class Transition { SlideFromRight, Fade };

// One page moving over the navigator's other pages: in, to where it stands, or
// out, back to where it came from. The movement is a Qt animation of the
// page's position or of its opacity, purely visual: the stack has changed
// already. It ends once, when the animation runs out, is stopped, loses its
// page, or is finished early; when the page is destroyed, the news of the end
// comes in a later step of the event loop.
class PageTransition : public QObject {
  Q_OBJECT
 public:
  enum class Direction { In, Out };

  PageTransition(QWidget* page, Transition kind, Direction direction, std::chrono::milliseconds duration,
                 QObject* parent = nullptr);
  ~PageTransition() override;

  void start();
  // Puts the page where the movement ends, at once.
  void finish();

  QWidget* page() const { return m_page; }
  Transition kind() const { return m_kind; }
  Direction direction() const { return m_direction; }
  // The running animation, for a look at a moment of it.
  QPropertyAnimation* animation() const { return m_animation; }

 signals:
  void ended();

 private:
  void end();

  QPointer<QWidget> m_page;
  Transition m_kind;
  Direction m_direction;
  QPointer<QGraphicsOpacityEffect> m_fade;
  QPropertyAnimation* m_animation;
  bool m_ended = false;
  bool m_pageGone = false;
};
