/*
 * Decides which widget gets the keyboard and which keys count as pressing, editing or deleting.
 * focusFromKeyboardOnly() puts one shared filter on a widget; openingFocusOf() searches an area
 * and focusOpened() acts on its answer. The two sides meet in the focus policy: a widget limited
 * to Tab fails the control test and so is passed over as a mere control.
 */
#include "widgets/keyboard_focus.h"

#include <algorithm>
#include <initializer_list>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace {

// Makes a widget drop a focus that came for any reason but Tab or Backtab, such as a window's
// activation; the event itself still goes on to the widget. It holds no state, so one instance can
// serve many, but it must be installed on widgets only because of the cast.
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

bool openingFocusCanTake(const QWidget* area, const QWidget* widget) {
  return widget && (widget == area || area->isAncestorOf(widget)) && widget->isVisible() && widget->isEnabled();
}

bool openingFocusTakesTyping(const QWidget* widget) {
  if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
  if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) return !rich->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
  return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool openingFocusIsDefault(const QWidget* widget) {
  const auto* button = qobject_cast<const QPushButton*>(widget);
  return button && button->isDefault();
}

// A click would focus it: the keyboard-only controls are left out.
bool openingFocusIsControl(const QWidget* widget) {
  // StrongFocus joins Tab and click focus, so the whole mask must match; a Tab-only policy shares
  // just part of it.
  return (widget->focusPolicy() & Qt::StrongFocus) == Qt::StrongFocus;
}

// `key` is one of `keys`, held with no modifier but the keypad's.
bool keyAloneIs(const QKeyEvent* key, std::initializer_list<int> keys) {
  // The keypad's Enter arrives with the keypad modifier set, so that one is masked out before the
  // test.
  return !(key->modifiers() & ~Qt::KeypadModifier) && std::ranges::find(keys, key->key()) != keys.end();
}

}  // namespace

void focusFromKeyboardOnly(QWidget* widget) {
  // Made at the first call and owned by the application object.
  static auto* filter = new KeyboardFocusFilter(QCoreApplication::instance());
  widget->setFocusPolicy(Qt::TabFocus);
  widget->installEventFilter(filter);
}

QWidget* openingFocusOf(QWidget* area) {
  if (!area) return nullptr;
  if (QWidget* last = area->focusWidget(); openingFocusCanTake(area, last)) return last;
  if (QWidget* proxy = area->focusProxy(); openingFocusCanTake(area, proxy)) return proxy;
  QWidget* field = nullptr;
  QWidget* defaultButton = nullptr;
  QWidget* control = nullptr;
  // The focus chain runs through the whole window in Tab order; the area's
  // own widgets are those inside it.
  for (QWidget* widget = area->nextInFocusChain(); widget && widget != area && !field;
       widget = widget->nextInFocusChain()) {
    // Hidden, disabled and outside widgets are stepped over, as are those Tab cannot reach.
    if (!openingFocusCanTake(area, widget) || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (openingFocusTakesTyping(widget))
      field = widget;
    else if (!defaultButton && openingFocusIsDefault(widget))
      defaultButton = widget;
    else if (!control && openingFocusIsControl(widget))
      control = widget;
  }
  // The search stops at the first field, while a button or control met earlier is only kept as a
  // fallback: with a default button first and a field after it, the field wins.
  if (field) return field;
  return defaultButton ? defaultButton : control;
}

bool focusOpened(QWidget* area) {
  QWidget* target = openingFocusOf(area);
  if (!target) return false;
  target->setFocus(Qt::OtherFocusReason);
  return true;
}

bool entersFocused(const QKeyEvent* key) { return keyAloneIs(key, {Qt::Key_Return, Qt::Key_Enter}); }

bool pressesFocused(const QKeyEvent* key) {
  return entersFocused(key) || keyAloneIs(key, {Qt::Key_Space, Qt::Key_Select});
}

bool editsFocused(const QKeyEvent* key) { return keyAloneIs(key, {Qt::Key_F2}); }

bool deletesFocused(const QKeyEvent* key) { return keyAloneIs(key, {Qt::Key_Delete}); }
