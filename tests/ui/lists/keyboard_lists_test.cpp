// The lists whose rows answer the keyboard report a click once, also under a
// desktop whose style activates a row on a single click (as some do by the
// user's choice): there the view reports the click as an activation as well.
#include <gtest/gtest.h>

#include <QProxyStyle>
#include <QSignalSpy>
#include <QTest>

#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "look/root_appearance.h"

namespace {

class SingleClickActivationStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_ItemView_ActivateItemOnSingleClick) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

}  // namespace

TEST(KeyboardLists, AClickOnAContactChoosesItOnceWhereASingleClickActivates) {
  RootAppearance::instance().apply(false, 1.0);
  ContactListModel model;
  model.setContacts({Contact{.chatId = QStringLiteral("u1"), .title = QStringLiteral("Asha")}});
  SingleClickActivationStyle style;
  ContactListView view;
  view.setStyle(&style);
  view.setContactModel(&model);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QSignalSpy chosen(&view, &ContactListView::contactActivated);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(0)).center());
  EXPECT_EQ(chosen.count(), 1) << "a second report takes the pick back";
  QTest::keyClick(&view, Qt::Key_Space);
  EXPECT_EQ(chosen.count(), 2) << "the keyboard still chooses";
}

TEST(KeyboardLists, AClickOnAMembersMenuButtonOpensOnlyTheMenuWhereASingleClickActivates) {
  RootAppearance::instance().apply(false, 1.0);
  GroupMemberListModel model;
  model.setMembers({GroupMembersList{.userId = QStringLiteral("u1"), .userName = QStringLiteral("Bob")}});
  SingleClickActivationStyle style;
  GroupMemberListView view(GroupMemberListView::Kind::GroupPage);
  view.setStyle(&style);
  view.setMemberModel(&model);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  QSignalSpy opened(&view, &GroupMemberListView::memberActivated);
  QSignalSpy menus(&view, &GroupMemberListView::menuRequested);
  ASSERT_FALSE(view.menuRect(0).isNull());
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.menuRect(0).center());
  EXPECT_EQ(menus.count(), 1);
  EXPECT_EQ(opened.count(), 0) << "the member's page would open under the menu";
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(0)).center());
  EXPECT_EQ(opened.count(), 1) << "a click elsewhere on the row opens the member once";
}
