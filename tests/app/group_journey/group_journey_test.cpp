// Groups as a person meets them: the demo user signed in through the real
// start-up, a group made from three contacts, then its information page with
// every administration step, and the chat list following each change.
#include <QContextMenuEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/main/startup_fixture.h"
#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "demo_data.h"
#include "group/add_member_dialog.h"
#include "group/group_created_dialog.h"
#include "group/group_creation_screen.h"
#include "group/group_name_dialog.h"
#include "group/groupinfo_screen.h"
#include "group/member_search_delegate.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "navigation/navigator.h"
#include "profile/picture_source_sheet.h"
#include "splash/splash_screen.h"
#include "support/dialogs.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

namespace {

// Runs one group through its whole life in the real app, checking each change on the information
// page, and on the chat list or in the fake server's records where it shows there. The fixture
// starts the app with a stored session, so no login form is filled in, and leaves the home page as
// the only route. Its helpers find rows by their text, act through the widgets, and wait for
// reloads and notices. The steps build on one another: the group's members, name and id carry over
// from each to the next, so their order matters.
class GroupJourney : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    me = backend().loadDemoData();
    // The tokens are issued by the fake server itself, so it knows the ones that the app later
    // reads from the store.
    const fake::IssuedTokens tokens = state().signIn(me);
    // These values must be in the store before start(), because start-up reads them to decide that
    // the user is signed in and goes to "/home".
    store->setBool(QStringLiteral("isLoggedIn"), true);
    store->setString(QStringLiteral("accessToken"), tokens.accessToken);
    store->setString(QStringLiteral("refreshToken"), tokens.refreshToken);
    store->setString(QStringLiteral("userId"), me);
    store->setString(QStringLiteral("sessionId"), tokens.sessionId);
    // A narrow window, in which a conversation opens as a page of its own; the test relies on this
    // when it looks for the conversation on top of the stack.
    view.resize(420, 860);
    start();
    // The splash screen waits on the manual clock, so without this step the route would not
    // change.
    clock.advance(SplashScreen::startupDelay);
    ASSERT_TRUE(waitUntil([&] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
  }
  // Pages above home are popped first, then queued events and open requests are finished, and only
  // then does the base class take down what they use.
  void TearDown() override {
    while (appNavigator() && appNavigator()->depth() > 1) appNavigator()->pop();
    QCoreApplication::processEvents();
    finishRequestsUnderWay();
    StartupTest::TearDown();
  }

  ChatListScreen* chatList() const {
    // Gives null when there is no route or no home page, which listUntil relies on while the app
    // is changing pages.
    auto* layout = qobject_cast<ResponsiveChatLayout*>(appNavigator()->routeNames().size() ? homePage() : nullptr);
    return layout ? layout->chatList() : nullptr;
  }
  QWidget* homePage() const {
    // Returns the first layout below the navigator, so the home page is found even while other
    // pages cover it.
    for (ResponsiveChatLayout* layout : appNavigator()->findChildren<ResponsiveChatLayout*>()) return layout;
    return nullptr;
  }
  QStringList chatTitles() const {
    QStringList titles;
    // Needs an existing chat list; listUntil therefore tests chatList() before it calls a
    // condition that reads the titles.
    const ChatListModel* model = chatList()->chatListModel();
    for (int row = 0; row < model->rowCount(); ++row)
      titles.append(model->index(row).data(ChatListModel::TitleRole).toString());
    return titles;
  }
  // Lets the chat list's loads run (each takes at least 500 ms) until `holds`.
  bool listUntil(const std::function<bool()>& holds) {
    // The condition is tried before the clock moves, so one that already holds costs no time.
    // Otherwise each round adds 500 ms, up to 30 s of clock time in 60 rounds.
    for (int round = 0; round < 60; ++round) {
      if (chatList() && holds()) return true;
      clock.advance(std::chrono::milliseconds(500));
      waitUntil([&] { return chatList() && holds(); }, std::chrono::milliseconds(100));
    }
    // One last look, for a change that arrived in the final round.
    return chatList() && holds();
  }

  static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
  static QString notice(QWidget* page) {
    // With no notice showing, the cast gives null and the result is an empty string.
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(page)->current());
    return shown ? shown->notice().message : QString();
  }
  // Waits for `text` to be the page's notice, then clears the page's notices.
  static bool noticed(QWidget* page, const QString& text) {
    // The result is kept before clearing, and the notices are cleared even after a failed wait, so
    // an old one cannot satisfy a later check.
    const bool seen = waitUntil([&] { return notice(page) == text; });
    SnackBarMessenger::of(page)->clear();
    return seen;
  }

  // --- the information page
  static int rowOf(GroupinfoScreen* info, const QString& name) {
    const GroupMemberListModel* model = info->memberView()->memberModel();
    for (int row = 0; row < model->rowCount(); ++row)
      if (model->index(row).data(GroupMemberListModel::NameRole).toString() == name) return row;
    // Minus one means that nobody of that name is listed; the test uses it to prove a removal.
    return -1;
  }
  // Opens `name`'s member menu and chooses `entry`; then confirms the question; waits for the reload.
  void administer(GroupinfoScreen* info, const QString& name, const QString& entry) {
    const int row = rowOf(info, name);
    ASSERT_GE(row, 0) << name.toStdString();
    GroupMemberListView* list = info->memberView();
    // The row has to be scrolled into view first, or the click on its menu button could fall
    // outside the viewport.
    list->scrollTo(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->menuRect(row).center());
    QMenu* menu = nullptr;
    // The menu may appear only after some events have run, so the lookup is repeated and its
    // result kept from inside the condition.
    ASSERT_TRUE(waitUntil([&] { return (menu = info->findChild<QMenu*>(QStringLiteral("memberMenu"))) != nullptr; }));
    QAction* chosen = nullptr;
    // Entries are matched by their exact text, so a renamed entry fails at the assertion below.
    for (QAction* action : menu->actions())
      if (action->text() == entry) chosen = action;
    ASSERT_NE(chosen, nullptr) << entry.toStdString();
    // Created before the entry is triggered, so even a quick reload is counted; being new for each
    // call, it does not count earlier reloads.
    QSignalSpy loaded(info, &GroupinfoScreen::membersLoaded);
    chosen->trigger();
    // Triggering an action from code does not close its menu, so it is closed here before the
    // question is answered.
    menu->close();
    auto* question = awaitDialog<CustomActionDialog>(appNavigator());
    ASSERT_NE(question, nullptr);
    tap(question->confirmButton());
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
  }

  QString me;
  // The directory and the picture saved in it are removed together with the fixture.
  QTemporaryDir folder;
};

}  // namespace

TEST_F(GroupJourney, ACreatedGroupIsAdministeredRenamedGivenAPictureAndDeleted) {
  // --- creation from three contacts, as the chat list's new-group entry opens it
  appNavigator()->pushNamed(QStringLiteral("/create_group"));
  auto* creation = qobject_cast<GroupCreationScreen*>(appNavigator()->topPage());
  ASSERT_NE(creation, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !creation->isLoading(); }));
  const QStringList chosen = {QStringLiteral("Priya Patel"), QStringLiteral("Meera Nair"),
                              QStringLiteral("Tara Joshi")};
  for (const QString& title : chosen) {
    // Four letters narrow the list, "Priy" for Priya Patel. The row is then looked up in the
    // filtered model, because row numbers change with each search.
    creation->searchField()->setText(title.left(4));
    ContactListView* contacts = creation->contactList();
    int row = -1;
    for (int i = 0; i < contacts->model()->rowCount(); ++i)
      if (contacts->model()->index(i, 0).data(ContactListModel::TitleRole).toString() == title) row = i;
    ASSERT_GE(row, 0) << title.toStdString();
    QTest::mouseClick(contacts->viewport(), Qt::LeftButton, {},
                      contacts->visualRect(contacts->model()->index(row, 0)).center());
  }
  creation->searchField()->clear();
  // The three picks were made under three different searches, so this also shows that a selection
  // outlives the filter it was made in.
  ASSERT_EQ(creation->selectedContacts().size(), 3);
  QTest::keyClicks(creation->groupNameField(), QStringLiteral("Journey Crew"));
  tap(creation->createButton());
  auto* created = awaitDialog<GroupCreatedDialog>(appNavigator());
  ASSERT_NE(created, nullptr);
  tap(created->okButton());
  // Closing the dialog must also remove the creation page, leaving home as the only route.
  ASSERT_TRUE(waitUntil([&] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
  ASSERT_TRUE(listUntil([&] { return chatTitles().contains(QStringLiteral("Journey Crew")); }));

  // --- its information page, from the conversation's app bar
  const ChatListModel* chats = chatList()->chatListModel();
  const int groupRow = int(chatTitles().indexOf(QStringLiteral("Journey Crew")));
  // The id is read now because the group is renamed later, while the id still finds it in the
  // server's records.
  const QString groupId = chats->index(groupRow).data(ChatListModel::ChatIdRole).toString();
  ChatListView* rows = chatList()->listView();
  rows->scrollTo(chats->index(groupRow));
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                    rows->visualRect(chats->index(groupRow)).center() + QPoint(60, 0));
  ChatDetailScreen* conversation = nullptr;
  // The cast gives null until the conversation is the top page, so the condition both waits for it
  // and stores the pointer.
  ASSERT_TRUE(waitUntil([&] { return (conversation = qobject_cast<ChatDetailScreen*>(appNavigator()->topPage())); }));
  // The app bar's signal is emitted directly, so this covers what follows the tap and not the tap
  // itself.
  emit conversation->view()->appBar()->infoTapped();
  GroupinfoScreen* info = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (info = qobject_cast<GroupinfoScreen*>(appNavigator()->topPage())); }));
  ASSERT_TRUE(waitUntil([&] { return !info->isLoading(); }));
  EXPECT_EQ(info->groupId(), groupId);
  // Three chosen contacts and the signed-in creator make four.
  EXPECT_EQ(info->header()->subtitle(), QStringLiteral("4 members"));
  EXPECT_FALSE(info->editButton()->isHidden());

  // --- search
  tap(info->searchButton());
  auto* search = qobject_cast<MemberSearchDelegate*>(appNavigator()->topPage());
  ASSERT_NE(search, nullptr);
  QTest::keyClicks(search->queryField(), QStringLiteral("meera"));
  // Typed in lower case, "meera" must still find "Meera Nair", and nobody else.
  ASSERT_EQ(search->results()->rowCount(), 1);
  EXPECT_EQ(search->results()->memberAt(0).userName, QStringLiteral("Meera Nair"));
  tap(search->backButton());
  // Comparing pointers shows that the same information page is back, not a new one.
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == info; }));

  // --- an administrator made and dismissed, a member removed
  administer(info, QStringLiteral("Priya Patel"), QStringLiteral("Make Group Admin"));
  // The row is looked up again by name, since the reload may have moved it.
  EXPECT_TRUE(info->memberView()
                  ->memberModel()
                  ->index(rowOf(info, QStringLiteral("Priya Patel")))
                  .data(GroupMemberListModel::IsAdminRole)
                  .toBool());
  administer(info, QStringLiteral("Priya Patel"), QStringLiteral("Dismiss as Admin"));
  EXPECT_FALSE(info->memberView()
                   ->memberModel()
                   ->index(rowOf(info, QStringLiteral("Priya Patel")))
                   .data(GroupMemberListModel::IsAdminRole)
                   .toBool());
  administer(info, QStringLiteral("Tara Joshi"), QStringLiteral("Remove Member"));
  EXPECT_EQ(rowOf(info, QStringLiteral("Tara Joshi")), -1);
  EXPECT_EQ(info->header()->subtitle(), QStringLiteral("3 members"));
  // Notices left by the steps above are dropped, so they cannot stand in the way of the one
  // awaited after adding.
  SnackBarMessenger::of(info)->clear();

  // --- adding by number: a wrong length, an unknown number, then Karan Mehta
  tap(info->addButton());
  auto* adding = awaitDialog<AddMemberDialog>(appNavigator());
  ASSERT_NE(adding, nullptr);
  // Nine digits: too short, so no search starts and the button stays disabled.
  QTest::keyClicks(adding->numberField(), QStringLiteral("981234560"));
  EXPECT_FALSE(adding->addButton()->isEnabled());
  EXPECT_FALSE(adding->isSearching());
  // Ten digits do start a search. It has to end with an error text, and the button must stay
  // disabled because no user has this number.
  adding->numberField()->setText(QStringLiteral("9000099999"));
  ASSERT_TRUE(waitUntil([&] { return !adding->isSearching() && !adding->errorText().isEmpty(); }));
  EXPECT_FALSE(adding->addButton()->isEnabled());
  adding->numberField()->setText(QStringLiteral("9812345604"));
  ASSERT_TRUE(waitUntil([&] { return adding->addButton()->isEnabled(); }));
  EXPECT_EQ(adding->foundText(), QStringLiteral("User Found\nKaran Mehta"));
  {
    // The spy exists before the tap, so the reload that follows cannot be missed.
    QSignalSpy loaded(info, &GroupinfoScreen::membersLoaded);
    tap(adding->addButton());
    ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }));
  }
  EXPECT_GE(rowOf(info, QStringLiteral("Karan Mehta")), 0);
  EXPECT_TRUE(noticed(info, QStringLiteral("Member added successfully")));

  // --- renaming: a blank name is refused, then the new name reaches the chat list
  tap(info->editButton());
  auto* naming = awaitDialog<GroupNameDialog>(appNavigator());
  ASSERT_NE(naming, nullptr);
  // Three spaces count as empty. The dialog stays open after the refusal, and the same field is
  // used again for the next name.
  naming->nameField()->setText(QStringLiteral("   "));
  tap(naming->saveButton());
  EXPECT_EQ(naming->validationText(), QStringLiteral("Group name cannot be empty"));
  // The spaces around the name must be trimmed: the header is expected to read "Journey Crew
  // 2026".
  naming->nameField()->setText(QStringLiteral(" Journey Crew 2026 "));
  tap(naming->saveButton());
  EXPECT_TRUE(noticed(info, QStringLiteral("Group name updated")));
  EXPECT_EQ(info->header()->title(), QStringLiteral("Journey Crew 2026"));
  // The chat list beneath follows the rename.
  EXPECT_TRUE(listUntil([&] { return chatTitles().contains(QStringLiteral("Journey Crew 2026")); }));

  // --- a new picture through the picture sheet
  const QString picture = folder.filePath(QStringLiteral("crew.png"));
  QImage drawn(64, 64, QImage::Format_RGB32);
  drawn.fill(Qt::darkGreen);
  ASSERT_TRUE(drawn.save(picture, "PNG"));
  // The fake picker hands over this path when the gallery is chosen, so the file has to be written
  // first.
  fakes.filePicker->image = picture;
  ProfilePictureCircle* circle = info->header()->picture();
  // A context-menu event sent straight to the picture opens the sheet; it carries the same point
  // in both local and global coordinates.
  QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(5, 5), circle->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(circle, &press);
  auto* sheet = awaitDialog<PictureSourceSheet>(appNavigator());
  ASSERT_NE(sheet, nullptr);
  tap(sheet->option(PictureSource::Gallery));
  EXPECT_TRUE(noticed(info, QStringLiteral("Group image updated")));
  EXPECT_FALSE(info->header()->picture()->pictureUrl().isEmpty());
  // The page shows an address for the picture, and the server's record must hold an image as well.
  EXPECT_FALSE(state().groups.find(groupId)->image.isEmpty());

  // --- deletion: back on the chat list, which follows
  tap(info->deleteButton());
  auto* question = awaitDialog<CustomActionDialog>(appNavigator());
  ASSERT_NE(question, nullptr);
  tap(question->confirmButton());
  // Deleting has to close both the information page and the conversation below it.
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->depth() == 1; }));
  EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});
  EXPECT_EQ(state().groups.find(groupId), nullptr);
  // Both names are checked because contains() compares whole titles: a leftover row with the old
  // name would not match "Journey Crew 2026".
  EXPECT_TRUE(listUntil([&] {
    return !chatTitles().contains(QStringLiteral("Journey Crew 2026")) &&
           !chatTitles().contains(QStringLiteral("Journey Crew"));
  }));
}
