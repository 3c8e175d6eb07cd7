/*
 * One event filter on the application sees widgets being polished or given a new tool tip and
 * fills in their accessible names. A name taken from a tip is also stored as a property on the
 * widget, which later shows whether it may be replaced.
 */
#include "look/control_names.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The name a control was given from its tool tip, so that a name of its own set later is told apart.
constexpr char kNameFromTip[] = "tavelo_nameFromTip";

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
  const QString name = widget->accessibleName();
  // A button named "Back" by its tip holds "Back" in both places, so a new tip "Close" replaces
  // it; a different name set elsewhere no longer matches and stays.
  if (tipped && (name.isEmpty() || name == widget->property(kNameFromTip).toString())) {
    widget->setAccessibleName(widget->toolTip());
    widget->setProperty(kNameFromTip, widget->toolTip());
    return;
  }
  if (widget->accessibleName().isEmpty()) widget->setAccessibleName(hintOf(widget));
}

bool ControlNames::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::Polish || event->type() == QEvent::ToolTipChange) && watched->isWidgetType())
    nameByHint(static_cast<QWidget*>(watched));
  return false;
}
