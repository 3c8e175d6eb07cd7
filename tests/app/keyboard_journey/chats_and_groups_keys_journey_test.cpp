// New chats with the keyboard alone: a chat started by number with Enter, a
// group made of two contacts chosen with the arrows and Space, and in its
// information a member's menu opened from the keyboard for "View Profile".
#include <algorithm>

#include <QMenu>

#include "chat/chat_app_bar_widget.h"
#include "group/group_created_dialog.h"
#include "group/group_creation_screen.h"
#include "group/groupinfo_screen.h"
#include "home/chat_list_app_bar.h"
#include "home/new_chat_dialog.h"
#include "keyboard_journey_fixture.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "profile/other_userdetail_screen.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/profile_sliver_scroll_view.h"

namespace {

// Starts a chat by number, makes a group and opens a member's profile by sending keys to whatever
// has the focus, then checks the service's records and the pages on top. The steps form one chain:
// each needs the page the previous one left, so leave() returns to the chat list before the group
// is begun. tabTo() and arrowTo() move to a target, press() acts on it, and a wait follows
// wherever the app has to load or navigate. A wrong focus therefore fails at the step where it
// happens.
const QString kKeyboardGroupName = QStringLiteral("Keyboard Crew");

class ChatsAndGroupsKeys : public KeyboardJourney {
 protected:
  // The demo user's group named `name` on the service, or nullptr.
  const fake::Group* groupNamed(const QString& name) {
    // Searches only the groups `me` belongs to, so a group made without its creator would not be
    // found.
    for (const fake::Group* group : state().groups.groupsOf(me))
      if (group->name == name) return group;
    return nullptr;
  }
  static QStringList memberIds(const fake::Group& group) {
    // Sorted so that two lists can be compared as sets; the expected ids have to be sorted the
    // same way.
    QStringList ids;
    for (const fake::GroupMember& member : group.members) ids.append(member.userId);
    ids.sort();
    return ids;
  }
  static bool chosen(const GroupCreationScreen* creation, const QString& name) {
    // Looks at the creation screen's own selection and not at the highlight in the list, so a row
    // that is merely current does not count as chosen.
    const QList<Contact>& contacts = creation->selectedContacts();
    return std::any_of(contacts.begin(), contacts.end(), [&](const Contact& each) { return each.title == name; });
  }
  // Back to the chat list with the conversation's own back button.
  void leave(ChatDetailScreen* screen) {
    ASSERT_TRUE(tabTo(screen->view()->appBar()->leadingButton()));
    press(Qt::Key_Space);
    // A depth of 1 means that the chat list alone is left on the stack.
    ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
    // The condition is always true, so this asks for nothing beyond what listUntil() itself waits
    // for before the next step uses the list.
    ASSERT_TRUE(listUntil([] { return true; }));
  }
};

}  // namespace

TEST_F(ChatsAndGroupsKeys, AChatByNumberAGroupOfTwoAndAMembersProfileAreOpenedByKeys) {
  ASSERT_NO_FATAL_FAILURE(signInByKeys({420, 860}));

  // --- a new chat by number, started with Enter
  ASSERT_TRUE(tabTo(chatList()->newChatButton()));
  press(Qt::Key_Space);
  auto* asking = awaitDialog<NewChatDialog>(appNavigator());
  ASSERT_NE(asking, nullptr);
  // The number is typed without a Tab first, so the field has to own the focus as soon as the
  // dialog opens.
  ASSERT_TRUE(asking->numberField()->hasFocus()) << "Start New Chat opens without the focus in its field";
  type(QStringLiteral("9812345604"));
  EXPECT_EQ(asking->numberField()->text(), QStringLiteral("9812345604"));
  // The search runs off the typing alone. Enter has to wait until it is over and a chat can be
  // started; pressed earlier, it would have no user to open.
  ASSERT_TRUE(waitUntil([&] { return !asking->isSearching() && asking->startButton()->isEnabled(); }));
  EXPECT_EQ(asking->foundText(), QStringLiteral("User Found\nKaran Mehta"));
  // The focus is still in the number field, so this tests that Enter works from there without
  // reaching the button.
  press(Qt::Key_Return);
  ChatDetailScreen* karan = pushedConversation();
  ASSERT_NE(karan, nullptr) << "Enter with a user found started no chat";
  EXPECT_EQ(karan->view()->appBar()->titleBlock()->accessibleName(), QStringLiteral("Karan Mehta"));
  // The history request names the found user's id, which shows that the chat is with the owner of
  // the typed number and not only titled so.
  ASSERT_TRUE(waitUntil([&] { return !sentTo(QStringLiteral("/api/chat/messages/") + idOf("9812345604")).empty(); }));
  ASSERT_TRUE(conversationLoaded(karan));
  ASSERT_NO_FATAL_FAILURE(leave(karan));

  // --- a group of Priya Patel and Meera Nair, from the menu's "New group"
  ASSERT_TRUE(tabTo(chatList()->appBar()->menuButton()));
  press(Qt::Key_Space);
  ASSERT_TRUE(chooseInMenu(QStringLiteral("New group")));
  auto* creation = pushed<GroupCreationScreen>();
  ASSERT_NE(creation, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !creation->isLoading(); }));
  ContactListView* contacts = creation->contactList();
  ASSERT_TRUE(tabTo(contacts));
  for (const QString& name : {QStringLiteral("Priya Patel"), QStringLiteral("Meera Nair")}) {
    SCOPED_TRACE(name.toStdString());
    // The arrows only move the current row, and Space then chooses it. The search goes by title,
    // so the order of the contacts does not matter.
    ASSERT_TRUE(arrowTo(contacts, ContactListModel::TitleRole, name));
    press(Qt::Key_Space);
    ASSERT_TRUE(chosen(creation, name)) << "Space chose nobody";
  }
  // Both names were checked one by one; the count adds that nobody else was chosen on the way.
  ASSERT_EQ(creation->selectedContacts().size(), 2);
  ASSERT_TRUE(tabTo(creation->groupNameField()));
  type(kKeyboardGroupName);
  ASSERT_TRUE(tabTo(creation->createButton()));
  press(Qt::Key_Space);
  auto* created = awaitDialog<GroupCreatedDialog>(appNavigator());
  ASSERT_NE(created, nullptr);
  press(Qt::Key_Return);
  // One Enter has to close the dialog and also take the creation page off the stack, leaving home
  // alone.
  ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
  const fake::Group* group = groupNamed(kKeyboardGroupName);
  ASSERT_NE(group, nullptr) << "the service made no group";
  // Three ids for two chosen contacts, because the creator is a member too.
  QStringList expected = {me, idOf(fake::kLongChatMobile), idOf("9988776655")};
  expected.sort();
  EXPECT_EQ(memberIds(*group), expected);
  ASSERT_TRUE(listUntil([this] { return titles().contains(kKeyboardGroupName); }));

  // --- its information, from the conversation's title; Meera's menu; her profile, closed with Esc
  ChatDetailScreen* conversation = openFromTheList(kKeyboardGroupName);
  ASSERT_NE(conversation, nullptr);
  ASSERT_TRUE(tabTo(conversation->view()->appBar()->titleBlock()));
  press(Qt::Key_Return);
  auto* info = pushed<GroupinfoScreen>();
  ASSERT_NE(info, nullptr) << "Enter on the title opened no group information";
  ASSERT_TRUE(waitUntil([&] { return !info->isLoading(); }));
  // Compared with the service's own group, so an information page opened for another group of the
  // same name would fail.
  EXPECT_EQ(info->groupId(), group->id);
  GroupMemberListView* members = info->memberView();
  ASSERT_TRUE(tabTo(members));
  ASSERT_TRUE(arrowTo(members, GroupMemberListModel::NameRole, QStringLiteral("Meera Nair")));
  // Shift+F10 is the usual key combination for a context menu, and it has to act on the row the
  // arrows made current.
  press(Qt::Key_F10, Qt::ShiftModifier);
  // A popup menu is a window of its own and no page of the navigator, so it is asked of
  // QApplication. The cast gives nullptr for any other popup as well as for none.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "Shift+F10 opened no member menu";
  EXPECT_EQ(menu->objectName(), QStringLiteral("memberMenu"));
  ASSERT_TRUE(chooseInMenu(QStringLiteral("View Profile")));
  auto* profile = pushed<OtherUserdetailScreen>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userId(), idOf("9988776655"));
  ASSERT_TRUE(waitUntil([&] { return !profile->isProfileLoading(); }));
  EXPECT_EQ(profile->view()->header()->title(), QStringLiteral("Meera Nair"));
  press(Qt::Key_Escape);
  // Esc must close one page only: the group information has to be on top again, not the
  // conversation below it.
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == info; })) << "Esc did not close the profile";
}
