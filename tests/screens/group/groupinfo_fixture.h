#pragma once

// The group information page over a group of the fake backend.
#include <QMenu>

#include "group/groupinfo_screen.h"
#include "group_fixture.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/eliding_label.h"
#include "widgets/profile_picture_circle.h"

class GroupInfoTest : public GroupTest {
 protected:
  // Opens the page of `groupId` and lets its first load end.
  GroupinfoScreen* openInfo(const QString& groupId, const QString& title = QStringLiteral("Trek"),
                            std::optional<QString> image = std::nullopt) {
    auto* screen = new GroupinfoScreen(groupId, true, title, std::move(image));
    QSignalSpy loaded(screen, &GroupinfoScreen::membersLoaded);
    navigator->push(screen);
    EXPECT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
    return screen;
  }
  // Runs `step` and waits until the page's member list has loaded again.
  static void reloadAfter(GroupinfoScreen* screen, const std::function<void()>& step) {
    QSignalSpy loaded(screen, &GroupinfoScreen::membersLoaded);
    step();
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
  }
  static int rowOf(GroupinfoScreen* screen, const QString& userId) {
    const GroupMemberListModel* model = screen->memberView()->memberModel();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->memberAt(row).userId == userId) return row;
    return -1;
  }
  // The member menu of `userId`'s row, opened with its button.
  QMenu* openMenu(GroupinfoScreen* screen, const QString& userId) {
    const int row = rowOf(screen, userId);
    EXPECT_GE(row, 0);
    GroupMemberListView* view = screen->memberView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->menuRect(row).center());
    QMenu* menu = nullptr;
    waitUntil([&] { return (menu = screen->findChild<QMenu*>(QStringLiteral("memberMenu"))) != nullptr; });
    return menu;
  }
  static QStringList entries(QMenu* menu) {
    QStringList labels;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) labels.append(action->text());
    return labels;
  }
  static void choose(QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions())
      if (action->text() == label) {
        action->trigger();
        menu->close();
        return;
      }
    ADD_FAILURE() << "no entry " << label.toStdString();
  }
  // Confirms the open confirmation dialog; returns its title and message, one a line.
  QString confirmAction() {
    auto* dialog = awaitDialog<CustomActionDialog>();
    if (!dialog) return {};
    const QString texts = dialog->titleLabel()->fullText() + QLatin1Char('\n') + dialog->messageLabel()->text();
    tap(dialog->confirmButton());
    return texts;
  }
};
