// The group information page: loading, the header, the member list and menu,
// administrator changes, removal, adding by number, search and copying.
#include <algorithm>

#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include "config/app_config.h"
#include "group/add_member_dialog.h"
#include "group/member_search_delegate.h"
#include "groupinfo_fixture.h"
#include "profile/other_userdetail_screen.h"
#include "screens/auth/sign_in_steps.h"
#include "support/row_in_sight.h"
#include "support/tab_focus.h"
#include "widgets/profile_viewer.h"

namespace {

using fake::Fault;

// Acts on the group information page as a user would, with taps, keys and menu entries, and
// compares three sides: what the page shows, which requests the fake backend received, and what
// its group record holds afterwards. Three users are made before each test; a test builds its
// group from them and opens the page, which also counts the signed-in user as a member. Changes go
// through the member menu and a confirmation or through the add dialog, and a successful one loads
// the members again. Waits follow signals or visible state, and notices are cleared between steps
// so that an old one is not read twice.
class MembersTest : public GroupInfoTest {
 protected:
  void SetUp() override {
    GroupInfoTest::SetUp();
    priya = addUser(QStringLiteral("Priya"), QStringLiteral("9876543211"), true, QStringLiteral("/files/p.png"));
    omar = addUser(QStringLiteral("Omar"), QStringLiteral("9123456789"), true);
    tara = addUser(QStringLiteral("Tara"), QStringLiteral("9000000003"), true);
  }
  QString priya, omar, tara;
};

}  // namespace

TEST_F(MembersTest, TheHeaderRowsAndActionsFollowTheLoadedGroup) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  // Built by hand and not with openInfo, which returns only after the first load: the state before
  // it is checked here.
  auto* screen = new GroupinfoScreen(id, true, QStringLiteral("Trek"), QStringLiteral("null"));
  QSignalSpy loaded(screen, &GroupinfoScreen::membersLoaded);
  navigator->push(screen);
  // Until the first load ends: 0 members, the loading indicator, no administrator action.
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("0 members"));
  EXPECT_EQ(screen->listState(), QStringLiteral("loading"));
  EXPECT_TRUE(screen->editButton()->isHidden());
  ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
  EXPECT_EQ(screen->header()->title(), QStringLiteral("Trek"));
  // Priya, Omar and the signed-in user.
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("3 members"));
  EXPECT_EQ(screen->header()->picture()->pictureUrl(), QString()) << "the text \"null\" is no picture";
  EXPECT_EQ(screen->listState(), QStringLiteral("members"));
  // The administrator's buttons appear only now, since the loaded members tell whether the user is
  // one.
  EXPECT_FALSE(screen->editButton()->isHidden());
  EXPECT_FALSE(screen->deleteButton()->isHidden());
  const GroupMemberListModel* rows = screen->memberView()->memberModel();
  ASSERT_EQ(rows->rowCount(), 3);
  const QModelIndex first = rows->index(rowOf(screen, priya));
  // The stored path is relative, so the row shows it behind the backend address.
  EXPECT_EQ(first.data(GroupMemberListModel::PictureRole).toString(), config::backendBaseUrl() + "/files/p.png");
  EXPECT_TRUE(first.data(GroupMemberListModel::JoinedRole).toString().startsWith(QStringLiteral("Joined ")));
  // addGroup made the signed-in user an administrator, which the visible edit and delete buttons
  // depend on.
  EXPECT_TRUE(rows->index(rowOf(screen, userId)).data(GroupMemberListModel::IsAdminRole).toBool());

  QMenu* menu = openMenu(screen, omar);
  ASSERT_NE(menu, nullptr);
  // Omar is no administrator, so the menu offers to make him one and not to dismiss him.
  EXPECT_EQ(entries(menu), (QStringList{"View Profile", "Message", "Make Group Admin", "Remove Member"}));
  menu->close();

  // "Message" opens the one-to-one conversation above the page.
  menu = openMenu(screen, omar);
  choose(menu, QStringLiteral("Message"));
  // Waited for, because the conversation need not open within the click itself.
  ASSERT_TRUE(waitUntil([this, screen] { return navigator->topPage() != screen; }));
  EXPECT_EQ(navigator->topPage()->objectName(), QStringLiteral("chatDetailScreen"));
  navigator->pop();
}

TEST_F(MembersTest, ViewProfileOpensTheMemberTheMenuWasOpenedOnAfterAReload) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  GroupinfoScreen* screen = openInfo(id, QStringLiteral("Trek"));
  QMenu* menu = openMenu(screen, omar);
  ASSERT_NE(menu, nullptr);
  const int menuRow = rowOf(screen, omar);
  // While the menu is open the members are loaded again (an upload ending, say):
  // the rows move.
  auto& members = group(id)->members;
  // Rotating by one puts the first member last and moves the others up a place: with A, B, C the
  // order becomes B, C, A. It works on the backend's own list, so the next load brings the new
  // order.
  std::rotate(members.begin(), members.begin() + 1, members.end());
  awaitTask(screen->loadMembers());
  // Makes sure the case means something: if Omar's row had not moved, a menu that remembered the
  // row number would pass as well.
  ASSERT_NE(rowOf(screen, omar), menuRow);
  choose(menu, QStringLiteral("View Profile"));
  auto* profile = qobject_cast<OtherUserdetailScreen*>(navigator->topPage());
  ASSERT_NE(profile, nullptr);
  // The entry must act on the user the menu was opened for, not on whoever has moved into that
  // row.
  EXPECT_EQ(profile->userId(), omar);
}

TEST_F(MembersTest, AMemberWhoIsNoAdministratorSeesNoAdministratorActions) {
  // The last argument leaves the signed-in user without administrator rights.
  const QString id = addGroup(QStringLiteral("Book Club"), {priya, omar}, false);
  GroupinfoScreen* screen = openInfo(id, QStringLiteral("Book Club"));
  EXPECT_TRUE(screen->editButton()->isHidden());
  EXPECT_TRUE(screen->deleteButton()->isHidden());
  // Adding stays open to ordinary members; editing, deleting and the two changing menu entries do
  // not.
  EXPECT_FALSE(screen->addButton()->isHidden());
  QMenu* menu = openMenu(screen, omar);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{"View Profile", "Message"}));
  menu->close();
}

TEST_F(MembersTest, MakingDismissingAndRemovingConfirmSendTheBodiesAndReload) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar, tara});
  GroupinfoScreen* screen = openInfo(id);

  choose(openMenu(screen, omar), QStringLiteral("Make Group Admin"));
  // The confirmation runs inside the step because reloadAfter starts to listen before it, so the
  // reload that follows cannot be missed.
  reloadAfter(screen, [&] {
    EXPECT_EQ(confirmAction(), QStringLiteral("Make Admin Member\nAre you sure you want to Make Admin Omar Test?"));
  });
  auto bodies = sentTo(QStringLiteral("/api/group/groupadmin-member"));
  ASSERT_EQ(bodies.size(), 1u);
  // Compared byte for byte, so the order of the keys, their capitals and the unquoted true are all
  // fixed by this test.
  EXPECT_EQ(bodies[0].body, QStringLiteral(R"({"GroupId":"%1","UserId":"%2","IsAdmin":true,"SenderId":"%3"})")
                                .arg(id, omar, userId)
                                .toUtf8());
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Member is now a group admin"));
  EXPECT_EQ(noticeColourOn(screen), noticeColour(NoticeKind::Success));
  // Read from the backend's record, which shows that the request took effect and not only that the
  // notice said so.
  EXPECT_TRUE(group(id)->isAdmin(omar));
  clearNotices(screen);

  QMenu* menu = openMenu(screen, omar);
  // The same row now offers the opposite entry, since the reload brought Omar back as an
  // administrator.
  EXPECT_TRUE(entries(menu).contains(QStringLiteral("Dismiss as Admin")));
  choose(menu, QStringLiteral("Dismiss as Admin"));
  reloadAfter(screen, [&] { EXPECT_TRUE(confirmAction().startsWith(QStringLiteral("Remove Admin Member\n"))); });
  EXPECT_FALSE(group(id)->isAdmin(omar));
  EXPECT_TRUE(log.contains(QStringLiteral("DEBUG SenderId: ") + userId));
  clearNotices(screen);

  choose(openMenu(screen, tara), QStringLiteral("Remove Member"));
  reloadAfter(screen, [&] { EXPECT_TRUE(confirmAction().startsWith(QStringLiteral("Remove Member\n"))); });
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Member removed successfully"));
  // The fake backend gives a null pointer for someone who is not in the group.
  EXPECT_EQ(group(id)->member(tara), nullptr);
  // Four with the signed-in user before the removal, three after it.
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("3 members"));
  EXPECT_EQ(rowOf(screen, tara), -1);
}

TEST_F(MembersTest, RefusedAndFailedChangesShowTheServiceTextAndChangeNothing) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  GroupinfoScreen* screen = openInfo(id);
  // In each row: a name for the trace, the address that fails, the menu entry that calls it, the
  // answer, and the notice expected. The service's own words win where the answer has any, from
  // "message" or from "errors"; an HTML page or an empty answer leads to a fixed text.
  const struct {
    const char* name;
    const char* path;
    const char* entry;
    Fault fault;
    const char* notice;
  } cases[] = {
      {"removal refused", "/api/group/remove-member", "Remove Member",
       Fault::answer(200, R"({"success":false,"message":"Not allowed now"})"), "Not allowed now"},
      {"removal failed", "/api/group/remove-member", "Remove Member",
       Fault::answer(403, R"({"success":false,"errors":["Only a group admin can do this"]})"),
       "Only a group admin can do this"},
      {"removal with an HTML page", "/api/group/remove-member", "Remove Member",
       Fault::answer(502, "<!DOCTYPE html><html>bad gateway</html>"), "Failed to remove member"},
      {"admin refused", "/api/group/groupadmin-member", "Make Group Admin", Fault::answer(200, R"({"success":false})"),
       "Failed to add admin"},
      {"admin failed", "/api/group/groupadmin-member", "Make Group Admin", Fault::answer(500, ""),
       "Error adding admin"},
      {"admin message of the wrong kind", "/api/group/groupadmin-member", "Make Group Admin",
       Fault::answer(200, R"({"status":true,"message":7})"), "type error: \"message\" must be a text"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    backend().injectFault(QString::fromLatin1(row.path), row.fault);
    // Counted before the change and again after the notice, because a change that failed must not
    // load the members again.
    const int loadsBefore = int(sentTo(QStringLiteral("/api/group/members/") + id).size());
    choose(openMenu(screen, omar), QString::fromLatin1(row.entry));
    confirmAction();
    // The notice alone is not enough: with the confirmation still on top, the next round could not
    // open the menu.
    ASSERT_TRUE(waitUntil([&] { return !noticeOn(screen).isEmpty() && !navigator->isDialogOnTop(); }));
    EXPECT_EQ(noticeOn(screen), QString::fromUtf8(row.notice));
    EXPECT_EQ(noticeColourOn(screen), noticeColour(NoticeKind::Failure));
    clearNotices(screen);
    EXPECT_EQ(int(sentTo(QStringLiteral("/api/group/members/") + id).size()), loadsBefore) << "no reload";
    // Omar must still be an ordinary member, which is also what the next round needs to find its
    // menu entry.
    EXPECT_NE(group(id)->member(omar), nullptr);
    EXPECT_FALSE(group(id)->isAdmin(omar));
  }
}

TEST_F(MembersTest, WithoutAStoredUserAdministratorChangesSendNullOrNothing) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  GroupinfoScreen* screen = openInfo(id);
  // Removed only after the page has loaded, so the changes alone run without a stored user.
  store->remove(QStringLiteral("userId"));
  // Called directly, past the menu and its confirmation. Without a sender the dismissal ends
  // before any request and leaves no dialog open.
  awaitTask(screen->removeMemberAdmin(omar));
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Session expired. Please login again."));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/groupadmin-member")).empty());
  EXPECT_FALSE(navigator->isDialogOnTop());
  clearNotices(screen);
  // A stored "UserId" stands in for "userId" when dismissing.
  store->setString(QStringLiteral("UserId"), userId);
  awaitTask(screen->removeMemberAdmin(omar));
  const auto sent = sentTo(QStringLiteral("/api/group/groupadmin-member"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].jsonBody().value("SenderId").toString(), userId);
  awaitTask(screen->makeMemberAdmin(omar));
  // Making an administrator does not fall back on "UserId": the sender goes out as null. A key
  // left out would read as undefined, for which isNull() is false, so this also shows that the key
  // is in the body.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/groupadmin-member")).back().jsonBody().value("SenderId").isNull());
}

TEST_F(MembersTest, AddingByNumberLooksUpTenDigitsAndAddsTheUserFound) {
  const QString karan = addUser(QStringLiteral("Karan"), QStringLiteral("9812345604"));
  const QString id = addGroup(QStringLiteral("Trek"), {priya});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->addButton());
  auto* dialog = awaitDialog<AddMemberDialog>();
  ASSERT_NE(dialog, nullptr);
  // The letter and the dash are dropped while typing, which leaves the nine digits 981234560.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("98a12-34560"));
  EXPECT_EQ(dialog->numberField()->text(), QStringLiteral("981234560"));
  EXPECT_TRUE(sentTo(QStringLiteral("/api/user/search-advanced")).empty()) << "nine digits look nothing up";
  EXPECT_FALSE(dialog->addButton()->isEnabled());
  // The 4 completes the ten digits and starts the lookup; the 1 after it is refused.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("41"));
  EXPECT_EQ(dialog->numberField()->text(), QStringLiteral("9812345604")) << "no eleventh digit";
  ASSERT_TRUE(waitUntil([&] { return dialog->addButton()->isEnabled(); }));
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nKaran Test"));
  // Any edit must drop the user found at once. Otherwise the button could add someone whose number
  // is no longer in the field.
  QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
  EXPECT_FALSE(dialog->addButton()->isEnabled());
  EXPECT_EQ(dialog->foundText(), QString());
  // The same ten digits again are looked up anew and enable the button once more.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("4"));
  ASSERT_TRUE(waitUntil([&] { return dialog->addButton()->isEnabled(); }));

  reloadAfter(screen, [&] { tap(dialog->addButton()); });
  const auto sent = sentTo(QStringLiteral("/api/group/add-member"));
  ASSERT_EQ(sent.size(), 1u);
  // The body carries the id the lookup found; the typed number is not sent.
  EXPECT_EQ(sent[0].body, QStringLiteral(R"({"GroupId":"%1","UserId":"%2"})").arg(id, karan).toUtf8());
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Member added successfully"));
  EXPECT_NE(group(id)->member(karan), nullptr);
  EXPECT_GE(rowOf(screen, karan), 0);
  clearNotices(screen);

  // The same user again: the service refuses and says why.
  tap(screen->addButton());
  // The first dialog closed after the adding, so the pointer must be taken from the newly opened
  // one before it is used.
  dialog = awaitDialog<AddMemberDialog>();
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9812345604"));
  ASSERT_TRUE(waitUntil([&] { return dialog->addButton()->isEnabled(); }));
  tap(dialog->addButton());
  ASSERT_TRUE(waitUntil([&] { return !noticeOn(screen).isEmpty(); }));
  EXPECT_EQ(noticeOn(screen), QStringLiteral("The user is already a member of this group"));
  EXPECT_EQ(noticeColourOn(screen), noticeColour(NoticeKind::Failure));
}

TEST_F(MembersTest, EnterInAddMemberAddsTheUserFoundAndNothingBefore) {
  const QString karan = addUser(QStringLiteral("Karan"), QStringLiteral("9812345604"));
  const QString id = addGroup(QStringLiteral("Trek"), {priya});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->addButton());
  auto* dialog = awaitDialog<AddMemberDialog>();
  ASSERT_NE(dialog, nullptr);
  QTest::keyClicks(dialog->numberField(), QStringLiteral("981234560"));
  // Nine digits have found nobody, so Enter must neither send nor close the dialog.
  QTest::keyClick(dialog->numberField(), Qt::Key_Return);
  EXPECT_EQ(shownDialog<AddMemberDialog>(), dialog) << "no user yet: Enter adds nothing";
  QTest::keyClicks(dialog->numberField(), QStringLiteral("4"));
  ASSERT_TRUE(waitUntil([&] { return dialog->addButton()->isEnabled(); }));
  reloadAfter(screen, [&] { QTest::keyClick(dialog->numberField(), Qt::Key_Return); });
  const auto sent = sentTo(QStringLiteral("/api/group/add-member"));
  // One request for both Enter presses together: the early one sent nothing and the later one was
  // not doubled.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, QStringLiteral(R"({"GroupId":"%1","UserId":"%2"})").arg(id, karan).toUtf8());
  EXPECT_NE(group(id)->member(karan), nullptr);
}

TEST_F(MembersTest, UnknownNumbersAndUnreadableAnswersShowTheErrorBox) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->addButton());
  auto* dialog = awaitDialog<AddMemberDialog>();
  ASSERT_NE(dialog, nullptr);
  // Ten digits that belong to no user: the lookup runs and ends in the error box.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9000099999"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && !dialog->errorText().isEmpty(); }));
  // Only the heading line is compared here; the text under it is left open.
  EXPECT_TRUE(dialog->errorText().startsWith(QStringLiteral("Error\n")));
  EXPECT_FALSE(dialog->addButton()->isEnabled());
  // The next edit clears the box.
  QTest::keyClick(dialog->numberField(), Qt::Key_Backspace);
  EXPECT_EQ(dialog->errorText(), QString());

  // The user id in this answer is a number where a text belongs, so it cannot be read although it
  // says "success". The user sees the general error text.
  backend().injectFault(QStringLiteral("/api/user/search-advanced"),
                        Fault::answer(200, R"({"success":true,"data":[{"userId":5,"firstName":"X"}]})"));
  // Brings the number back to ten digits, which starts the lookup that gets the unreadable answer.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && !dialog->errorText().isEmpty(); }));
  EXPECT_EQ(dialog->errorText(), QStringLiteral("Error\nSomething went wrong. Please try again."));
  EXPECT_FALSE(dialog->addButton()->isEnabled());
  tap(dialog->cancelButton());
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  // Neither failed lookup may have led to an adding.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/group/add-member")).empty());
}

TEST_F(MembersTest, ALookupAnswerForANumberNoLongerInTheFieldIsNotApplied) {
  const QString first = addUser(QStringLiteral("First"), QStringLiteral("9111111111"));
  const QString second = addUser(QStringLiteral("Second"), QStringLiteral("9222222222"));
  const QString id = addGroup(QStringLiteral("Trek"), {priya});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->addButton());
  auto* dialog = awaitDialog<AddMemberDialog>();
  ASSERT_NE(dialog, nullptr);
  // The delay keeps the first lookup open long enough to change the field under it.
  backend().injectFault(QStringLiteral("/api/user/search-advanced"), Fault::delayed(300ms));
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9111111111"));
  // If the lookup had already ended, the case of a late answer would not be tested at all.
  ASSERT_TRUE(dialog->isSearching());
  // setText swaps the whole number in one edit, so no shorter number lies between the two.
  dialog->numberField()->setText(QStringLiteral("9222222222"));
  // The first answer arrives about a number no longer there; the field's number is looked up in its turn.
  ASSERT_TRUE(waitUntil([&] { return sentTo(QStringLiteral("/api/user/search-advanced")).size() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching() && dialog->addButton()->isEnabled(); }));
  // With the late answer applied, First would stand here while the field shows Second's number,
  // and the wrong user would be added.
  EXPECT_EQ(dialog->foundUserId(), second);
  EXPECT_EQ(dialog->foundText(), QStringLiteral("User Found\nSecond Test"));
  reloadAfter(screen, [&] { tap(dialog->addButton()); });
  EXPECT_NE(group(id)->member(second), nullptr);
  EXPECT_EQ(group(id)->member(first), nullptr);
}

TEST_F(MembersTest, BadMemberAnswersFailTheLoadCleanly) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  const QString path = QStringLiteral("/api/group/members/") + id;
  // Each answer breaks the load in another way: an unusable outer shape, text that is no JSON,
  // wrong kinds inside, or a refusal. The page must end in the same state for all of them.
  const struct {
    const char* name;
    Fault fault;
  } cases[] = {
      {"an empty list", Fault::answer(200, "[]")},
      {"a text", Fault::answer(200, R"("members")")},
      {"not JSON", Fault::malformedJson()},
      {"members of the wrong kinds", Fault::wrongKinds({QStringLiteral("userId"), QStringLiteral("isAdmin")})},
      {"members that are not objects", Fault::answer(200, R"({"data":{"groupMembersList":[1,2]}})")},
      {"refused", Fault::answer(404, R"({"success":false,"message":"Group not found"})")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    backend().injectFault(path, row.fault);
    // openInfo can wait here too, since membersLoaded is also sent when a load fails.
    GroupinfoScreen* screen = openInfo(id);
    EXPECT_EQ(screen->listState(), QStringLiteral("empty"));
    EXPECT_EQ(noticeOn(screen), QStringLiteral("Failed to load members"));
    // Without members the page cannot know the user as an administrator, so it offers no such
    // action.
    EXPECT_TRUE(screen->editButton()->isHidden());
    EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("0 members"));
    // Takes the page off, so that the next case opens a new one with no notice or rows left over.
    navigator->pop();
  }
  // A group with a null member list and a huge name loads as a group without members.
  backend().injectFault(path, Fault::answer(200, QByteArray(R"({"success":false,"data":{"groupName":")") +
                                                     QByteArray(200000, 'x') + R"(","groupMembersList":null}})"));
  GroupinfoScreen* screen = openInfo(id);
  // "members" and not "empty": the load itself succeeded, though it brought no rows. That
  // "success" is false does not matter to the reading.
  EXPECT_EQ(screen->listState(), QStringLiteral("members"));
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("0 members"));
}

TEST_F(MembersTest, TheSearchPageFindsByNameOrNumberAndCopyingTellsTheUser) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar, tara});
  GroupinfoScreen* screen = openInfo(id);
  tap(screen->searchButton());
  auto* search = qobject_cast<MemberSearchDelegate*>(navigator->topPage());
  ASSERT_NE(search, nullptr);
  // The three users and the signed-in one, as no search text has been typed yet.
  EXPECT_EQ(search->results()->rowCount(), 4);
  QTest::keyClicks(search->queryField(), QStringLiteral("98"));
  EXPECT_EQ(search->results()->rowCount(), 2) << "Priya's number and the signed-in user's";
  // The digits are the start of Omar's number, 9123456789, and occur in no other.
  search->queryField()->setText(QStringLiteral("9123"));
  ASSERT_EQ(search->results()->rowCount(), 1);
  EXPECT_EQ(search->results()->memberAt(0).userId, omar);
  // Names are compared without regard to case, so the capitals find "Omar".
  search->queryField()->setText(QStringLiteral("OMAR"));
  EXPECT_EQ(search->results()->rowCount(), 1);
  search->queryField()->setText(QStringLiteral("nobody"));
  EXPECT_TRUE(search->showsNoMatches());
  tap(search->clearButton());
  EXPECT_EQ(search->results()->rowCount(), 4);
  // A tap on a member only returns to the group page.
  GroupMemberListView* view = search->resultList();
  // The click is offset 60 pixels to the right of the middle of the first row.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                    view->visualRect(view->model()->index(0, 0)).center() + QPoint(60, 0));
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen; }));

  tap(screen->copyButton());
  // The copy button puts the name and the id on the clipboard as two lines; the id box further
  // down copies the bare id.
  EXPECT_EQ(fakes.clipboard->text(), QStringLiteral("Group Name: Trek\nGroup ID: ") + id);
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Group Details Copied"));
  clearNotices(screen);
  tap(screen->groupIdBox());
  EXPECT_EQ(fakes.clipboard->text(), id);
  EXPECT_EQ(noticeOn(screen), QStringLiteral("Group ID copied"));
}

TEST_F(MembersTest, ARowOpensTheProfileAndAPictureOpensTheViewerOnlyWhenThereIsOne) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  // A complete address, which must reach the viewer unchanged, unlike Priya's relative one.
  GroupinfoScreen* screen = openInfo(id, QStringLiteral("Trek"), QStringLiteral("https://pictures.test/trek.png"));
  GroupMemberListView* view = screen->memberView();

  // A member without a picture: the avatar tap does nothing, not even open the profile.
  const int omarRow = rowOf(screen, omar);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->avatarRect(omarRow).center());
  // Lets anything the tap may have started run first; a page opened a moment later would otherwise
  // slip past the check.
  QCoreApplication::processEvents();
  EXPECT_EQ(navigator->topPage(), screen);

  const int priyaRow = rowOf(screen, priya);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->avatarRect(priyaRow).center());
  // Priya has a picture, so the same tap opens it, with her full name as the title.
  auto* viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->imageUrl(), config::backendBaseUrl() + QStringLiteral("/files/p.png"));
  EXPECT_EQ(viewer->title(), QStringLiteral("Priya Test"));
  navigator->pop();

  const QRect row = view->visualRect(view->model()->index(priyaRow, 0));
  // The middle of the row lies away from the avatar, so this click counts as one on the member and
  // opens the profile.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.center().y()));
  auto* profile = qobject_cast<OtherUserdetailScreen*>(navigator->topPage());
  ASSERT_NE(profile, nullptr);
  navigator->pop();

  // The header picture opens the viewer with the group's picture and title.
  QTest::mouseClick(screen->header()->picture(), Qt::LeftButton);
  viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  // The cast is repeated inside the wait, so the pointer is set as soon as the viewer is the top
  // page.
  ASSERT_TRUE(waitUntil([&] { return (viewer = qobject_cast<ProfileViewer*>(navigator->topPage())) != nullptr; }));
  EXPECT_EQ(viewer->imageUrl(), QStringLiteral("https://pictures.test/trek.png"));
  EXPECT_EQ(viewer->title(), QStringLiteral("Trek"));
  navigator->pop();
}

TEST_F(MembersTest, AThousandMembersArePaintedRowsAndSearchedInPlace) {
  QStringList many;
  // The numbers run from 7100000000 to 7100000999, so no two users share one.
  for (int i = 0; i < 1000; ++i)
    many.append(addUser(QStringLiteral("Member%1").arg(i), QStringLiteral("7%1").arg(100000000 + i)));
  const QString id = addGroup(QStringLiteral("Everyone"), many);
  // Counted before the page exists, so the difference further down is what the page itself added.
  const int widgetsBefore = int(navigator->findChildren<QWidget*>().size());
  GroupinfoScreen* screen = openInfo(id, QStringLiteral("Everyone"));
  // The thousand and the signed-in user.
  EXPECT_EQ(screen->header()->subtitle(), QStringLiteral("1001 members"));
  EXPECT_EQ(screen->memberView()->memberModel()->rowCount(), 1001);
  // The page adds a few dozen widgets of its own, none per member.
  EXPECT_LT(int(navigator->findChildren<QWidget*>().size()) - widgetsBefore, 200);

  tap(screen->searchButton());
  auto* search = qobject_cast<MemberSearchDelegate*>(navigator->topPage());
  ASSERT_NE(search, nullptr);
  QTest::keyClicks(search->queryField(), QStringLiteral("member99"));
  EXPECT_EQ(search->results()->rowCount(), 11);  // Member99 and Member990 to Member999
  // Far fewer than the members, so the search page cannot be making a widget for each of them
  // either.
  EXPECT_LT(int(search->findChildren<QWidget*>().size()), 60);
}

// Pictures rest the pointer before they are taken: the back button the pointer
// was over (where the test platform's pointer starts) shows no hover after.
TEST_F(MembersTest, ARestedPointerLeavesNoHoverOnTheBackButton) {
  // The window has to be shown: windowHandle() gives null until there is a native window, and the
  // pointer is moved in that window.
  navigator->resize(375, 800);
  navigator->show();
  GroupinfoScreen* screen = openInfo(addGroup(QStringLiteral("Trek"), {priya}));
  QToolButton* back = screen->header()->backButton();
  // The button's middle is converted to the navigator's coordinates, which are those of the window
  // the move is sent to.
  QTest::mouseMove(navigator->windowHandle(), back->mapTo(navigator, back->rect().center()));
  QCoreApplication::processEvents();
  // Without the pointer really over the button, the check at the end would pass for the wrong
  // reason.
  ASSERT_TRUE(back->underMouse());
  sign_in_steps::restPointer(navigator);
  navigator->resize(600, 800);  // laid out anew, as between two pictures
  QCoreApplication::processEvents();
  EXPECT_FALSE(back->underMouse());
}

// "Dismiss as Admin" and "Remove Member" warn in red, their labels as well as
// their icons; the other entries' labels keep the menu's text colour.
TEST_F(MembersTest, TheWarningEntriesOfTheMemberMenuAreRed) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  GroupinfoScreen* screen = openInfo(id, QStringLiteral("Trek"));
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    // The appearance is set before the menu opens, so the menu is built and painted in it.
    RootAppearance::instance().apply(dark, 1.0);
    QMenu* menu = openMenu(screen, userId);  // the user is an administrator: "Dismiss as Admin"
    ASSERT_NE(menu, nullptr);
    QCoreApplication::processEvents();
    const QImage picture = menu->grab().toImage();
    // Counts the red pixels in the right half of an entry's row. An entry that is not there gives
    // -1, which fails both kinds of check below: it is neither above 10 nor equal to 0.
    const auto redInLabel = [&](const QString& label) {
      for (QAction* action : menu->actions()) {
        if (action->text() != label) continue;
        // The label's half of the row, clear of the icon.
        const QRect row = menu->actionGeometry(action);
        int red = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
          for (int x = row.left() + row.width() / 2; x <= row.right(); ++x) {
            // On a screen with a higher pixel density the grabbed picture is larger than the menu,
            // so positions are scaled: in a menu 200 wide with a picture 400 wide, x = 150 is read
            // at 300.
            const QColor pixel =
                picture.pixelColor(x * picture.width() / menu->width(), y * picture.height() / menu->height());
            // Red has to be strong and stand well above both other colours. (200, 60, 50) counts;
            // white does not, as its differences are 0, nor does (200, 170, 170), where they are
            // 30.
            if (pixel.red() > 170 && pixel.red() - pixel.green() > 50 && pixel.red() - pixel.blue() > 50) ++red;
          }
        return red;
      }
      ADD_FAILURE() << "no entry " << label.toStdString();
      return -1;
    };
    // A lower bound and not an exact count, because the number of clearly red pixels depends on
    // the font and its smoothed edges. The ordinary entries must have none.
    EXPECT_GT(redInLabel(QStringLiteral("Dismiss as Admin")), 10);
    EXPECT_GT(redInLabel(QStringLiteral("Remove Member")), 10);
    EXPECT_EQ(redInLabel(QStringLiteral("View Profile")), 0);
    EXPECT_EQ(redInLabel(QStringLiteral("Message")), 0);
    menu->close();
    QCoreApplication::processEvents();
  }
  // The appearance is shared by the tests, so it goes back to light at normal size.
  RootAppearance::instance().apply(false, 1.0);
}

TEST_F(MembersTest, TheKeyboardsCurrentMemberOpensItsProfileAndTheMenuKeyOrShiftF10ItsMenu) {
  const QString id = addGroup(QStringLiteral("Trek"), {priya, omar});
  GroupinfoScreen* screen = openInfo(id);
  GroupMemberListView* view = screen->memberView();
  ASSERT_TRUE(tabTo(screen, view));
  const int omarRow = rowOf(screen, omar);
  // Three members make three rows, so four steps are enough from any start; the limit ends the
  // loop if the key does not move the row.
  for (int step = 0; step < 4 && view->currentIndex().row() != omarRow; ++step) QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(view->currentIndex().row(), omarRow);

  // Omar's row as it looks while the list has the focus, kept for the comparison at the end.
  const QImage marked = view->viewport()->grab(view->visualRect(view->currentIndex())).toImage();
  const struct {
    const char* key;
    Qt::Key code;
    Qt::KeyboardModifiers modifiers;
  } menuKeys[] = {{"the menu key", Qt::Key_Menu, {}}, {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& key : menuKeys) {
    SCOPED_TRACE(key.key);
    QTest::keyClick(view, key.code, key.modifiers);
    // Turns null by itself when the menu is deleted, which is what the wait after Escape looks
    // for. A plain pointer would be left dangling.
    QPointer<QMenu> menu;
    ASSERT_TRUE(waitUntil([&] { return (menu = screen->findChild<QMenu*>(QStringLiteral("memberMenu"))) != nullptr; }));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(entries(menu), (QStringList{"View Profile", "Message", "Make Group Admin", "Remove Member"}));
    // The menu key's round only closes the menu with Escape. The Shift+F10 round goes on and
    // chooses an entry with the keyboard.
    if (key.code == Qt::Key_Menu) {
      QTest::keyClick(menu, Qt::Key_Escape);
      ASSERT_TRUE(waitUntil([&] { return menu.isNull(); }));
      continue;
    }
    // No entry is active when the menu opens, so the first Down lands on "View Profile".
    QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction()->text(), QStringLiteral("View Profile"));
    QTest::keyClick(menu, Qt::Key_Return);
    auto* profile = qobject_cast<OtherUserdetailScreen*>(navigator->topPage());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->userId(), omar);
    navigator->pop();
  }

  // Enter, or Space, on the current row opens that member's profile, as a click does.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
    // Keys reach the list only when its page is back on top and visible after the profile was
    // popped.
    ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen && view->isVisible(); }));
    ASSERT_TRUE(tabTo(screen, view));
    QTest::keyClick(view, key);
    auto* profile = qobject_cast<OtherUserdetailScreen*>(navigator->topPage());
    ASSERT_NE(profile, nullptr);
    // Compared with the row that is current now, and not with a fixed user, so a change of row
    // while tabbing back does not matter.
    EXPECT_EQ(profile->userId(), view->memberModel()->memberAt(view->currentIndex().row()).userId);
    navigator->pop();
  }
  // The same row is grabbed again without the focus. Only the focus has changed in between, so any
  // difference between the pictures is its mark.
  view->clearFocus();
  EXPECT_NE(view->viewport()->grab(view->visualRect(view->currentIndex())).toImage(), marked)
      << "the current row wears a mark while the list has the focus";
}

// The page scrolls as a whole, the member list laid out at its full height in
// it: the row the keyboard moves to comes into sight below the pinned header,
// PageUp and PageDown move by what the page shows, and a click on a row leaves
// the page where it is.
TEST_F(MembersTest, TheKeyboardsCurrentMemberIsBroughtIntoSightOfThePage) {
  navigator->resize(375, 812);
  QStringList hikers{priya, omar, tara};
  for (int i = 0; i < 30; ++i)
    hikers.append(addUser(QStringLiteral("Hiker%1").arg(i), QStringLiteral("7%1").arg(200000000 + i)));
  GroupinfoScreen* screen = openInfo(addGroup(QStringLiteral("Trek"), hikers));
  GroupMemberListView* view = screen->memberView();
  QScrollArea* page = screen->scrollView()->scrollArea();
  // The nearest scrolling area around the list must be the page; the checks below measure against
  // it.
  ASSERT_EQ(enclosingScrollArea(view), page);
  // The list takes its full height at the page's next layout.
  ASSERT_TRUE(waitUntil([&] { return page->verticalScrollBar()->maximum() > 0; })) << "the members overflow the page";
  const auto inSight = [&] { return currentRowInSight(view, screen->scrollView()->headerHeight()); };
  ASSERT_TRUE(tabTo(screen, view));
  // Tabbing to the list need not make a row current, so one Down provides a starting row.
  if (!view->currentIndex().isValid()) QTest::keyClick(view, Qt::Key_Down);
  const int last = view->model()->rowCount() - 1;

  // Checked after every single step, because a row that was out of sight only on the way would not
  // show at the end.
  for (int row = view->currentIndex().row(); row < last; ++row) {
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_TRUE(inSight()) << "Down to row " << view->currentIndex().row();
  }
  // How far the page is scrolled at the last row, kept to show later that Home brings it back up.
  const int bottom = page->verticalScrollBar()->value();
  EXPECT_GT(bottom, 0);
  // The keys run in this order and each starts where the one before ended. The page keys need some
  // room, as rows per page depend on the layout: at least 3 rows moved and at least 3 short of the
  // far end. Up after PageUp lies one row higher, hence 2 to last - 4.
  const struct {
    const char* name;
    Qt::Key key;
    int lowest, highest;  // the rows the key may land on
  } moves[] = {
      {"Home", Qt::Key_Home, 0, 0},     {"PageDown", Qt::Key_PageDown, 3, last - 3},
      {"End", Qt::Key_End, last, last}, {"PageUp", Qt::Key_PageUp, 3, last - 3},
      {"Up", Qt::Key_Up, 2, last - 4},  {"Home again", Qt::Key_Home, 0, 0},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    QTest::keyClick(view, move.key);
    EXPECT_GE(view->currentIndex().row(), move.lowest);
    EXPECT_LE(view->currentIndex().row(), move.highest);
    EXPECT_TRUE(inSight()) << "row " << view->currentIndex().row();
  }
  EXPECT_LT(page->verticalScrollBar()->value(), bottom);

  // A click on the row cut by the page's bottom edge opens it and leaves the page where it is.
  screen->scrollView()->scrollTo(page->verticalScrollBar()->value() + 20);  // no row ends at the edge
  const int offset = page->verticalScrollBar()->value();
  int cut = -1;
  for (int row = 0; row <= last && cut < 0; ++row) {
    // The row's rectangle is converted from the list to the page's viewport. The row is cut when
    // it starts above the bottom edge and ends on or below it: with a viewport 800 high, one from
    // 760 to 829 is.
    const QRect shown = rectInViewport(view->viewport(), view->visualRect(view->model()->index(row, 0)), page);
    if (shown.top() < page->viewport()->height() && shown.bottom() >= page->viewport()->height()) cut = row;
  }
  ASSERT_GE(cut, 0);
  const QRect cutRow = view->visualRect(view->model()->index(cut, 0));
  // The height of the part in sight, 800 - 760 = 40 in that example. The click goes half of that,
  // 20, below the row's top, since the row's own middle might be out of sight.
  const int seen = page->viewport()->height() - rectInViewport(view->viewport(), cutRow, page).top();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cutRow.center().x(), cutRow.top() + seen / 2));
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<OtherUserdetailScreen*>(navigator->topPage()) != nullptr; }));
  // Bringing the clicked row fully into sight would have moved the page.
  EXPECT_EQ(page->verticalScrollBar()->value(), offset);
  navigator->pop();
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen && view->isVisible(); }));

  // Scrolled back up (as a wheel would), Tab round the page to the list again shows its current row.
  ASSERT_TRUE(tabTo(screen, view));
  QTest::keyClick(view, Qt::Key_End);
  // Moves the page alone: the last row stays current but is now far below the visible part.
  screen->scrollView()->scrollTo(0);
  QTest::keyClick(view, Qt::Key_Tab);
  // The focus must really leave the list, or coming back to it would not be tested.
  ASSERT_FALSE(view->hasFocus());
  ASSERT_TRUE(tabTo(screen, view));
  // Coming back keeps the current row and scrolls the page to it, instead of starting again at the
  // top.
  EXPECT_EQ(view->currentIndex().row(), last);
  EXPECT_TRUE(inSight());
}
