/*
 * Looks up the navigator anew on each call, so replacing and notices quietly do nothing once the
 * page has left its stack. Back keys go to handleBackKey() first, and the rest take QWidget's
 * usual way.
 */
#include "navigation/page.h"

#include <QKeyEvent>

#include "navigation/navigator.h"
#include "widgets/snack_bar.h"

Page::Page(QWidget* parent) : QWidget(parent) {}

Navigator* Page::navigator() const { return Navigator::of(this); }

bool Page::isStillShown() const {
  const Navigator* shownBy = navigator();
  return shownBy && shownBy->isShown(this);
}

void Page::replaceWith(const QString& name, const QVariantMap& arguments) {
  Navigator* shownBy = navigator();
  // Must come before the loop, which ends only with this page on top: for a page off the stack it
  // would pop everything.
  if (!shownBy || !shownBy->isShown(this)) return;
  while (shownBy->isDialogOnTop() || shownBy->topPage() != this) shownBy->pop();
  shownBy->pushReplacementNamed(name, arguments);
}

void Page::showNotice(const QString& text, NoticeKind kind, std::chrono::milliseconds duration, QMargins margins) {
  if (!isStillShown()) return;
  SnackBarNotice notice = SnackBarNotice::of(kind, text);
  notice.duration = duration;
  notice.margins = margins;
  showSnackBar(this, std::move(notice));
}

void Page::keyPressEvent(QKeyEvent* event) {
  const bool back = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
  if (back && event->modifiers() == Qt::NoModifier && handleBackKey()) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}
