#pragma once

#include <QObject>

class QWidget;

// Names for assistive tools the controls that show their purpose only as a
// hint: an icon button by its tool tip, a text field by its placeholder, when
// the control has no accessible name of its own. A name taken from a tool tip
// follows the tip when it changes (a back arrow that becomes a close cross).
class ControlNames : public QObject {
 public:
  // Watches every widget of the application from now on; once per process.
  static void install();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
  // Names `widget` by its hint when it has no name of its own.
  static void nameByHint(QWidget* widget);
};
