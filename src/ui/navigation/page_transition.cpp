#include "navigation/page_transition.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

PageTransition::PageTransition(QWidget* page, Transition kind, Direction direction, std::chrono::milliseconds duration,
                               QObject* parent)
    : QObject(parent), m_page(page), m_kind(kind), m_direction(direction), m_animation(new QPropertyAnimation(this)) {
  // Before the animation hears of it: a page being destroyed must not be laid out again.
  connect(page, &QObject::destroyed, this, [this] {
    m_pageGone = true;
    end();
  });
  const bool in = direction == Direction::In;
  if (kind == Transition::Fade) {
    m_fade = new QGraphicsOpacityEffect(page);
    m_fade->setOpacity(in ? 0.0 : 1.0);
    page->setGraphicsEffect(m_fade);
    m_animation->setTargetObject(m_fade);
    m_animation->setPropertyName("opacity");
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
  } else {
    const QPoint offside(page->parentWidget() ? page->parentWidget()->width() : page->width(), 0);
    if (in) page->move(offside);
    m_animation->setTargetObject(page);
    m_animation->setPropertyName("pos");
    m_animation->setStartValue(offside);
    m_animation->setEndValue(QPoint(0, 0));
  }
  m_animation->setDuration(static_cast<int>(duration.count()));
  m_animation->setEasingCurve(QEasingCurve::OutCubic);
  // Leaving plays the entrance backwards, from where the page stands to where it came from.
  if (!in) m_animation->setDirection(QAbstractAnimation::Backward);
  connect(m_animation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
    if (state == QAbstractAnimation::Stopped) end();
  });
}

PageTransition::~PageTransition() {
  // Going with the navigator: nobody is left to tell.
  m_ended = true;
  delete m_animation;
}

void PageTransition::start() {
  if (!m_ended) m_animation->start();
}

void PageTransition::finish() {
  if (m_ended) return;
  m_animation->setCurrentTime(m_direction == Direction::In ? m_animation->duration() : 0);
  end();  // when setting the time did not stop the animation (it had not started)
}

void PageTransition::end() {
  if (m_ended) return;
  m_ended = true;
  if (m_pageGone) {
    // Told from inside the page's destruction: the news waits until that is over.
    QMetaObject::invokeMethod(this, &PageTransition::ended, Qt::QueuedConnection);
    return;
  }
  if (m_direction == Direction::In && m_page) {
    // A page that came in stands in its place, drawn without the cost of an effect.
    if (m_fade)
      m_page->setGraphicsEffect(nullptr);
    else
      m_page->move(0, 0);
  }
  emit ended();
}
