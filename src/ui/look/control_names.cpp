#include "look/control_names.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Set on a control whose accessible name came from its tool tip.
constexpr char kNamedByTip[] = "tavelo_namedByTip";

QString hintOf(const QWidget* widget) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->placeholderText();
  if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) return edit->placeholderText();
  return {};
}

}  // namespace

void ControlNames::install() {
  static ControlNames* installed = nullptr;
  if (installed) return;
  installed = new ControlNames(qApp);
  qApp->installEventFilter(installed);
}

void ControlNames::nameByHint(QWidget* widget) {
  const bool tipped = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSlider*>(widget);
  if (tipped && (widget->accessibleName().isEmpty() || widget->property(kNamedByTip).toBool())) {
    widget->setAccessibleName(widget->toolTip());
    widget->setProperty(kNamedByTip, !widget->toolTip().isEmpty());
    return;
  }
  if (widget->accessibleName().isEmpty()) widget->setAccessibleName(hintOf(widget));
}

bool ControlNames::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange) && watched->isWidgetType())
    nameByHint(static_cast<QWidget*>(watched));
  return false;
}
