#pragma once

#include <chrono>
#include <deque>
#include <functional>

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include "look/notice_kind.h"

class QWidget;
class SnackBarView;

// One floating notice.
struct SnackBarNotice {
  // A notice of `kind` saying `message`, everything else as below.
  static SnackBarNotice of(NoticeKind kind, QString message = {});

  // At most a bounded prefix of what it was given (widgets/shown_text.h), here
  // and once shown: content of the caller's own shows this one too.
  QString message;
  QColor background;  // none: the theme's snack-bar colour; set through `of`
  std::chrono::milliseconds duration = std::chrono::seconds(4);
  // Distance from the area's left, right and bottom edges (the top one is not used).
  QMargins margins{15, 5, 15, 10};
  // A fixed width, centred in the area; 0 spans the area inside the margins.
  int width = 0;
  // An optional action at the end of the bar: pressing it hides the notice, then runs it.
  QString actionLabel;
  std::function<void()> onAction;
  // Optional content of the caller's own in place of the message, built when the notice appears.
  std::function<QWidget*()> content;
};

// The floating notices of one area, shown one at a time at the bottom of it,
// above everything else in it. Like the toolkit's messenger, a notice shown
// while another is up waits its turn and then stays for its own duration;
// a screen that wants its notice seen at once clears the area first. The
// duration runs on Clock, so tests drive it.
class SnackBarMessenger : public QObject {
  Q_OBJECT
 public:
  // Makes `area` a notice area of its own and returns its messenger (the same one when called again).
  static SnackBarMessenger* install(QWidget* area);
  // The messenger of the nearest area holding `context`; the window's when no part of it declared one.
  static SnackBarMessenger* of(QWidget* context);

  void show(SnackBarNotice notice);
  // Hides the notice on screen; the next one waiting appears.
  void removeCurrent();
  // Hides the notice on screen and drops every waiting one.
  void clear();

  // The notice on screen, or none.
  QWidget* current() const;
  int waiting() const { return static_cast<int>(m_waiting.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit SnackBarMessenger(QWidget* area);
  static SnackBarMessenger* installed(QWidget* area);
  void showNext();
  void place();

  QWidget* m_area;
  std::deque<SnackBarNotice> m_waiting;
  QPointer<SnackBarView> m_current;
};

// Shows `notice` in the notice area of `context`.
void showSnackBar(QWidget* context, SnackBarNotice notice);
