#include "group/member_menu.h"

#include <QStyleOptionMenuItem>

#include "look/app_icon.h"
#include "look/notice_kind.h"

namespace {

const char* const kWarningEntry = "warningEntry";

bool isWarningEntry(const QAction* action) { return action && action->property(kWarningEntry).toBool(); }

}  // namespace

MemberMenu::MemberMenu(QWidget* parent) : QMenu(parent) {
  setObjectName(QStringLiteral("memberMenu"));
  // An entry cannot carry a colour of its own: the application's rules colour
  // every label alike, over any palette. The warning entries are drawn as "on",
  // which this rule alone looks at, and which draws nothing else of them.
  setStyleSheet(QStringLiteral("QMenu::item:on { color: %1; }").arg(noticeColour(NoticeKind::Failure).name()));
}

QAction* MemberMenu::addEntry(const QString& icon, const QString& label, const QColor& iconColour) {
  return addAction(AppIcon::icon(icon, iconColour, 20), label);
}

QAction* MemberMenu::addWarningEntry(const QString& icon, const QString& label) {
  QAction* action = addEntry(icon, label, noticeColour(NoticeKind::Failure));
  action->setProperty(kWarningEntry, true);
  return action;
}

void MemberMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  if (isWarningEntry(action)) option->state |= QStyle::State_On;
}
