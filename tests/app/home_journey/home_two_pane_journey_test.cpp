// The home screen on a wide window: the chat list beside the open
// conversation, chats chosen and switched, the divider dragged, and a group
// renamed and deleted from its information page with the list and the right
// pane following.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

#include "group/group_name_dialog.h"
#include "group/groupinfo_screen.h"
#include "home_journey_fixture.h"
#include "hub/chat_stream_service.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

namespace {

class TwoPaneJourney : public HomeJourney {
 protected:
  ChatDetailScreen* rightPane() const { return qobject_cast<ChatDetailScreen*>(home()->conversation()); }
  // Chooses the row titled `title`; the conversation beside the list, once its first load has ended.
  ChatDetailScreen* choose(const QString& title) {
    tapRow(title);
    ChatDetailScreen* screen = nullptr;
    waitUntil([&] { return (screen = rightPane()) && screen->chat().title == title; });
    if (screen && !conversationLoaded(screen)) return nullptr;
    return screen;
  }
  // Drags the divider by `distance` pixels with the mouse, as a person does:
  // the pointer moves on the screen, and the handle moves with it.
  void dragDivider(int distance) {
    QSplitterHandle* handle = home()->splitter()->handle(1);
    const QPoint from = handle->mapToGlobal(handle->rect().center());
    const auto send = [handle](QEvent::Type type, QPoint onScreen, Qt::MouseButtons buttons) {
      QMouseEvent event(type, handle->mapFromGlobal(onScreen), onScreen, Qt::LeftButton, buttons, Qt::NoModifier);
      QCoreApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(distance / 2, 0), Qt::LeftButton);
    send(QEvent::MouseMove, from + QPoint(distance, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, from + QPoint(distance, 0), Qt::NoButton);
    QCoreApplication::processEvents();
  }
  int leftWidth() const { return home()->splitter()->sizes().value(0); }

  // Opens the group information of the conversation beside the list from its app bar.
  GroupinfoScreen* openGroupInfo(ChatDetailScreen* conversation) {
    QLabel* title = conversation->view()->appBar()->title();
    QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());
    GroupinfoScreen* info = nullptr;
    waitUntil([&] { return (info = qobject_cast<GroupinfoScreen*>(appNavigator()->topPage())) != nullptr; });
    if (info) waitUntil([&] { return !info->isLoading(); });
    return info;
  }
  static QString noticeOf(QWidget* page) {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(page)->current());
    return shown ? shown->notice().message : QString();
  }
};

}  // namespace

TEST_F(TwoPaneJourney, ChatsOpenBesideTheListTheDividerMovesAndARenamedOrDeletedGroupIsFollowed) {
  signInToTheDemo({1600, 1000});
  ASSERT_TRUE(home()->isTwoPane());
  EXPECT_TRUE(home()->welcomePlaceholder()->isVisible());
  EXPECT_EQ(leftWidth(), 560);

  // --- choosing chats, back and forth: each one replaces the last, and the hub keeps the one shown
  const QString priya = idOf(fake::kLongChatMobile);
  ChatDetailScreen* conversation = choose(QStringLiteral("Priya Patel"));
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->chat().chatId, priya);
  EXPECT_FALSE(conversation->messages().empty());
  const int crewRow = int(titles().indexOf(QStringLiteral("Release Crew")));
  ASSERT_GE(crewRow, 0);
  const QString crew = rowText(crewRow, ChatListModel::ChatIdRole);
  EXPECT_GT(rowText(crewRow, ChatListModel::UnreadCountRole).toInt(), 0);
  for (const char* title : {"Release Crew", "Priya Patel", "Release Crew"}) {
    SCOPED_TRACE(title);
    conversation = choose(QString::fromUtf8(title));
    ASSERT_NE(conversation, nullptr);
    EXPECT_EQ(home()->selectedChat()->title, QString::fromUtf8(title));
    EXPECT_EQ(ChatStreamService::instance().activeChatId(), conversation->chat().chatId);
    EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")});
  }
  EXPECT_EQ(rowText(int(titles().indexOf(QStringLiteral("Release Crew"))), ChatListModel::UnreadCountRole).toInt(), 0);
  EXPECT_EQ(home()->findChildren<ChatDetailScreen*>().size(), 1);

  // --- the divider: grabbed without a move it stays; then a tenth of the window to the right, and past either limit
  for (int grab = 0; grab < 3; ++grab) dragDivider(0);
  EXPECT_EQ(leftWidth(), 560);
  dragDivider(160);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.45);
  EXPECT_EQ(leftWidth(), 720);
  dragDivider(600);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.55);
  EXPECT_EQ(leftWidth(), 880);
  dragDivider(-1200);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.2);
  EXPECT_EQ(leftWidth(), 320);
  dragDivider(240);
  EXPECT_DOUBLE_EQ(home()->leftPaneFraction(), 0.35);
  EXPECT_EQ(leftWidth(), 560);
  EXPECT_EQ(rightPane(), conversation);

  // --- renamed on its information page: the right pane's title and the row follow
  GroupinfoScreen* info = openGroupInfo(conversation);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->groupId(), crew);
  tap(info->editButton());
  auto* naming = awaitDialog<GroupNameDialog>(appNavigator());
  ASSERT_NE(naming, nullptr);
  naming->nameField()->setText(QStringLiteral("Release Crew Live"));
  tap(naming->saveButton());
  ASSERT_TRUE(waitUntil([&] { return noticeOf(info) == QStringLiteral("Group name updated"); }));
  EXPECT_EQ(info->header()->title(), QStringLiteral("Release Crew Live"));
  appNavigator()->pop();
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_EQ(rightPane(), conversation);
  // The hub hands the notice on after the page's own steps.
  ASSERT_TRUE(waitUntil([this] { return home()->selectedChat()->title == QStringLiteral("Release Crew Live"); }));
  EXPECT_EQ(conversation->view()->appBar()->title()->text(), QStringLiteral("Release Crew Live"));
  EXPECT_TRUE(listUntil([this] {
    return titles().contains(QStringLiteral("Release Crew Live")) && !titles().contains(QStringLiteral("Release Crew"));
  }));

  // --- deleted there: back home, the right pane closes and the row goes
  info = openGroupInfo(conversation);
  ASSERT_NE(info, nullptr);
  tap(info->deleteButton());
  auto* question = awaitDialog<CustomActionDialog>(appNavigator());
  ASSERT_NE(question, nullptr);
  tap(question->confirmButton());
  ASSERT_TRUE(waitUntil([this] { return appNavigator()->depth() == 1; }));
  EXPECT_EQ(state().groups.find(crew), nullptr);
  ASSERT_TRUE(waitUntil([this] { return rightPane() == nullptr; }));
  EXPECT_FALSE(home()->selectedChat().has_value());
  EXPECT_TRUE(home()->welcomePlaceholder()->isVisible());
  EXPECT_TRUE(listUntil([this] { return !titles().contains(QStringLiteral("Release Crew Live")); }));
  EXPECT_TRUE(titles().contains(QStringLiteral("Priya Patel")));
}
