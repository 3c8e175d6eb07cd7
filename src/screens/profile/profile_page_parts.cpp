#include "profile/profile_page_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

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

CentredColumn centredColumn(QWidget* parent, int maxWidth) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* centring = new QHBoxLayout(content);
  centring->setContentsMargins(16, 16, 16, 16);
  auto* column = new QWidget(content);
  column->setMaximumWidth(maxWidth);
  centring->addWidget(column);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  scroll->setWidget(content);
  return {scroll, column, layout};
}
