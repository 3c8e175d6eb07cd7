#include "look/shadow_spec.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

void ShadowSpec::applyTo(QWidget* widget) const {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setColor(color);
  effect->setOffset(offset);
  effect->setBlurRadius(blurRadius);
  widget->setGraphicsEffect(effect);
}
