/*
 * Makes the line from a frame one pixel high that fills itself with its palette's window colour,
 * chosen once at creation.
 */
#include "profile/profile_divider.h"

#include <QFrame>

#include "look/app_theme.h"

QFrame* profileDivider(QWidget* parent, const QColor& colour) {
  auto* line = new QFrame(parent);
  line->setObjectName(QStringLiteral("divider"));
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette shade = line->palette();
  shade.setColor(QPalette::Window, colour.isValid() ? colour : AppTheme::current().divider);
  line->setPalette(shade);
  return line;
}
