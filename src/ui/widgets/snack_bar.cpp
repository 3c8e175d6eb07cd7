/*
 * Shows notices one at a time at the bottom of an area widget, in the order they came. The
 * messenger is a direct child of its area and is found again there, so install() does not add a
 * second one. show() queues a notice, and showNext() takes the front one when none is current. A
 * timeout, a pressed action or removeCurrent() ends the current notice and brings up the next.
 */
#include "widgets/snack_bar.h"

#include <QEvent>
#include <QWidget>

#include "support/clock.h"
#include "widgets/shown_text.h"
#include "widgets/snack_bar_view.h"

SnackBarNotice SnackBarNotice::of(NoticeKind kind, QString message) {
  SnackBarNotice notice;
  notice.message = shown_text::bounded(message);
  notice.background = noticeColour(kind);
  return notice;
}

SnackBarMessenger::SnackBarMessenger(QWidget* area) : QObject(area), m_area(area) { area->installEventFilter(this); }

SnackBarMessenger* SnackBarMessenger::installed(QWidget* area) {
  // Only direct children count, so that the messenger of an area nested inside this one is not
  // taken for its own.
  return area->findChild<SnackBarMessenger*>(QString(), Qt::FindDirectChildrenOnly);
}

SnackBarMessenger* SnackBarMessenger::install(QWidget* area) {
  if (SnackBarMessenger* existing = installed(area)) return existing;
  return new SnackBarMessenger(area);
}

SnackBarMessenger* SnackBarMessenger::of(QWidget* context) {
  for (QWidget* widget = context; widget; widget = widget->parentWidget()) {
    if (SnackBarMessenger* messenger = installed(widget)) return messenger;
    // The walk ends at the first window, which gets a messenger if it has none; a dialog window's
    // notices do not go to its parent.
    if (widget->isWindow()) return install(widget);
  }
  return nullptr;
}

void SnackBarMessenger::show(SnackBarNotice notice) {
  // A notice can also be filled in without of(), so the message is bounded here too.
  notice.message = shown_text::bounded(notice.message);
  m_waiting.push_back(std::move(notice));
  if (!m_current) showNext();
}

void SnackBarMessenger::removeCurrent() {
  if (!m_current) return;
  m_current->hide();
  // Deleted later because this can run inside the view's own actionPressed signal; hide() takes it
  // off the screen at once.
  m_current->deleteLater();
  m_current = nullptr;
  showNext();
}

void SnackBarMessenger::clear() {
  // The queue is emptied first, as removeCurrent() would otherwise show the next waiting notice.
  m_waiting.clear();
  removeCurrent();
}

QWidget* SnackBarMessenger::current() const { return m_current; }

void SnackBarMessenger::showNext() {
  if (m_waiting.empty()) return;
  auto* view = new SnackBarView(m_waiting.front(), m_area);
  m_waiting.pop_front();
  m_current = view;
  connect(view, &SnackBarView::actionPressed, this, [this, view] {
    // The action is copied out before the view goes and runs last, so it can itself show or clear
    // notices.
    std::function<void()> action = view->notice().onAction;
    if (m_current == view) removeCurrent();
    if (action) action();
  });
  place();
  view->show();
  // A notice already gone when its time is up (removed, cleared, its area closed) is left alone.
  Clock::current().callAfter(view->notice().duration, [self = QPointer(this), bar = QPointer(view)] {
    if (self && bar && self->m_current == bar) self->removeCurrent();
  });
}

void SnackBarMessenger::place() {
  if (!m_current) return;
  const SnackBarNotice& notice = m_current->notice();
  const QMargins margins = notice.margins;
  const bool fixedWidth = notice.width > 0;
  // In an area 400 wide, a width of 300 is centred at x 50; with no width and side margins of 16,
  // the notice is 368 wide at x 16.
  const int width =
      fixedWidth ? qMin(notice.width, m_area->width()) : qMax(0, m_area->width() - margins.left() - margins.right());
  const int x = fixedWidth ? (m_area->width() - width) / 2 : margins.left();
  const int height = m_current->hasHeightForWidth() ? m_current->heightForWidth(width) : m_current->sizeHint().height();
  m_current->setGeometry(x, m_area->height() - margins.bottom() - height, width, height);
  m_current->raise();
}

bool SnackBarMessenger::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_area && event->type() == QEvent::Resize) place();
  // The event is only observed, so the area still handles its own resize.
  return false;
}

void showSnackBar(QWidget* context, SnackBarNotice notice) {
  if (SnackBarMessenger* messenger = SnackBarMessenger::of(context)) messenger->show(std::move(notice));
}
