#include "widgets/keyboard_focus.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

namespace {

class KeyboardFocusFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn) return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) static_cast<QWidget*>(watched)->clearFocus();
    return false;
  }
};

}  // namespace

void focusFromKeyboardOnly(QWidget* widget) {
  static auto* filter = new KeyboardFocusFilter(QCoreApplication::instance());
  widget->setFocusPolicy(Qt::TabFocus);
  widget->installEventFilter(filter);
}
