/*
 * Animates a child widget of the navigator from one rectangle to another and paints a picture
 * fitted inside it. The animation's own end and the end of the page movement both lead to land(),
 * whichever comes first. Landing restores the hidden widgets, emits the signal and schedules the
 * flight's deletion, so a caller that keeps the returned pointer must expect it to go.
 */
#include "navigation/hero_flight.h"

#include <QPainter>
#include <QPropertyAnimation>

#include "navigation/navigator.h"
#include "navigation/page_transition.h"

HeroFlight* HeroFlight::launch(Navigator* navigator, PageTransition* movement, const QPixmap& picture,
                               const QRect& from, const QRect& to, const QList<QWidget*>& ends) {
  auto* flight = new HeroFlight(navigator, picture, from, to, ends);
  flight->m_animation->setDuration(movement->animation()->duration());
  connect(movement, &PageTransition::ended, flight, &HeroFlight::land);
  flight->m_animation->start();
  return flight;
}

HeroFlight::HeroFlight(Navigator* navigator, const QPixmap& picture, const QRect& from, const QRect& to,
                       const QList<QWidget*>& ends)
    : QWidget(navigator), m_picture(picture), m_from(from), m_to(to), m_animation(new QPropertyAnimation(this)) {
  setObjectName(QStringLiteral("heroFlight"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  for (QWidget* end : ends) {
    if (!end) continue;
    // Kept as a QPointer, so an end whose page is destroyed during the flight is skipped on
    // landing.
    m_ends.append(end);
    end->hide();
  }
  setGeometry(from);
  m_animation->setTargetObject(this);
  m_animation->setPropertyName("geometry");
  m_animation->setStartValue(from);
  m_animation->setEndValue(to);
  m_animation->setEasingCurve(QEasingCurve::OutCubic);
  connect(m_animation, &QAbstractAnimation::finished, this, &HeroFlight::land);
  // The navigator raises the pages it shows after a flight has taken off: the
  // picture keeps above them on every step.
  connect(m_animation, &QVariantAnimation::valueChanged, this, &QWidget::raise);
  show();
  raise();
}

void HeroFlight::setPicture(const QPixmap& picture) {
  if (picture.isNull()) return;
  m_picture = picture;
  update();
}

void HeroFlight::land() {
  if (m_landed) return;
  // Set before anything else, so the second of the two end signals finds the work done and the
  // ends are shown once.
  m_landed = true;
  m_animation->stop();
  setGeometry(m_to);
  hide();
  for (const QPointer<QWidget>& end : m_ends)
    if (end) end->show();
  emit landed();
  deleteLater();
}

void HeroFlight::paintEvent(QPaintEvent*) {
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // A 400x200 picture in a 100x100 frame is scaled to 100x50 and drawn at (0, 25), leaving the
  // bands above and below unpainted.
  const QSizeF fitted = QSizeF(m_picture.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  painter.drawPixmap(target, m_picture, QRectF(m_picture.rect()));
}
