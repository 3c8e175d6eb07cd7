// A conversation opened on top of another of the same chat, as a person gets
// there: a group chat, a sender's name to her profile, the group among her
// groups, a message sent from the conversation on top, and back down; and the
// long chat opened again through her profile, the shared group and its
// member list, three conversations deep.
#include "conversation_journey_fixture.h"

#include <QMenu>

#include "group/groupinfo_screen.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"

#include "lists/common_group_list_view.h"
#include "lists/common_groups_list_model.h"
#include "profile/other_userdetail_screen.h"

namespace {

class NestedJourney : public ConversationJourney {
 protected:
  template <typename Page>
  Page* awaitTop(QWidget* other = nullptr) {
    Page* page = nullptr;
    waitUntil([&] {
      page = qobject_cast<Page*>(appNavigator()->topPage());
      return page && page != other;
    });
    return page != other ? page : nullptr;
  }
  void back() {
    QWidget* top = appNavigator()->topPage();
    appNavigator()->pop();
    ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() != top; }));
    settle();
  }
  // A click on the sender's name over the message `messageId`.
  static void clickSender(ChatDetailScreen* screen, qint64 messageId) {
    MessageListView* view = list(screen);
    const QModelIndex index = view->model()->index(screen->listModel()->rowOf(messageId), 0);
    view->scrollTo(index);
    QCoreApplication::processEvents();
    const auto* bubbles = static_cast<MessageBubbleDelegate*>(view->itemDelegate());
    const QRect row = view->visualRect(index);
    for (int y = row.top(); y <= row.bottom(); y += 2)
      for (int x = row.left(); x <= row.right(); x += 4)
        if (bubbles->hitAt(index, row, QPoint(x, y)).part == MessageBubbleDelegate::Part::Sender) {
          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(x, y));
          return;
        }
    ADD_FAILURE() << "no sender name on message " << messageId;
  }
  // Lets a load that the fixture does not count (another chat's) end.
  void letLoad(ChatDetailScreen* screen) {
    for (int round = 0; round < 20 && screen->isLoading(); ++round) {
      clock.advance(std::chrono::milliseconds(800));
      waitUntil([&] { return !screen->isLoading(); }, std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(screen->isLoading());
    settle();
  }
  // From a group's information page, the member menu's "Message" on `name`.
  void messageMember(GroupinfoScreen* info, const QString& name) {
    GroupMemberListView* members = info->memberView();
    int row = -1;
    for (int each = 0; each < members->memberModel()->rowCount(); ++each)
      if (members->memberModel()->index(each).data(GroupMemberListModel::NameRole).toString() == name) row = each;
    ASSERT_GE(row, 0) << name.toStdString();
    members->scrollTo(members->model()->index(row, 0));
    QTest::mouseClick(members->viewport(), Qt::LeftButton, {}, members->menuRect(row).center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = info->findChild<QMenu*>(QStringLiteral("memberMenu"))) != nullptr; }));
    QAction* message = nullptr;
    for (QAction* action : menu->actions())
      if (action->text() == QStringLiteral("Message")) message = action;
    ASSERT_NE(message, nullptr);
    message->trigger();
    menu->close();
  }
  // Opens the shared group `groupId` from the profile on top.
  ChatDetailScreen* openSharedGroup(const QString& groupId, QWidget* beneath) {
    auto* profile = awaitTop<OtherUserdetailScreen>();
    if (!profile) return nullptr;
    waitUntil([&] { return !profile->isProfileLoading() && !profile->isGroupsLoading(); });
    CommonGroupListView* groups = profile->groupList();
    int row = -1;
    for (int each = 0; each < groups->groupsModel()->rowCount(); ++each)
      if (groups->groupsModel()->index(each).data(CommonGroupsListModel::GroupIdRole).toString() == groupId) row = each;
    if (row < 0) return nullptr;
    groups->scrollTo(groups->groupsModel()->index(row));
    const QRect rect = groups->visualRect(groups->groupsModel()->index(row));
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 60, rect.center().y()));
    return awaitTop<ChatDetailScreen>(beneath);
  }
  // The group "Trek Crew" of the signed-in user and Priya, with her question a
  // minute old; gives the group's id and the question's.
  std::pair<QString, qint64> seedTrekCrew() {
    const qint64 now = clock.now().toMSecsSinceEpoch();
    const QString groupId = state().groups.create(QStringLiteral("Trek Crew"), me, {priya}, now - 86'400'000).id;
    fake::Message question;
    question.senderId = priya;
    question.groupId = groupId;
    question.text = QStringLiteral("Who brings the tent?");
    question.sentMs = now - 60'000;
    return {groupId, state().messages.append(question).id};
  }
  static QStringList texts(ChatDetailScreen* screen) {
    QStringList shown;
    for (const MessagePtr& message : screen->messages()) shown.append(message->messageText().value_or(QString()));
    return shown;
  }
};

}  // namespace

TEST_F(NestedJourney, TheSameGroupOpenedOnTopOfItselfHandsTheFirstItsOwnMessagesBack) {
  const auto [groupId, questionId] = seedTrekCrew();
  const QStringList before = {QStringLiteral("Who brings the tent?")};

  ChatDetailScreen* beneath = openGroupChat(groupId, QStringLiteral("Trek Crew"));
  ASSERT_NE(beneath, nullptr);
  ASSERT_EQ(texts(beneath), before);

  // Priya's name on her message, then the group among hers.
  clickSender(beneath, questionId);
  auto* profile = awaitTop<OtherUserdetailScreen>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userId(), priya);
  ASSERT_TRUE(waitUntil([&] { return !profile->isProfileLoading() && !profile->isGroupsLoading(); }));
  CommonGroupListView* groups = profile->groupList();
  int trek = -1;
  for (int row = 0; row < groups->groupsModel()->rowCount(); ++row)
    if (groups->groupsModel()->index(row).data(CommonGroupsListModel::GroupIdRole).toString() == groupId) trek = row;
  ASSERT_GE(trek, 0);
  groups->scrollTo(groups->groupsModel()->index(trek));
  const QRect groupRow = groups->visualRect(groups->groupsModel()->index(trek));
  QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, QPoint(groupRow.right() - 60, groupRow.center().y()));
  auto* onTop = awaitTop<ChatDetailScreen>(beneath);
  ASSERT_NE(onTop, nullptr);
  EXPECT_EQ(onTop->chat().chatId, groupId);
  EXPECT_EQ(onTop->chatType(), ChatType::GROUP);
  finishLoad(onTop);
  EXPECT_EQ(texts(onTop), before);

  // A message from the conversation on top reaches its list, not the one beneath.
  typeAndSend(onTop, QStringLiteral("I will"));
  finishLoad(onTop);
  EXPECT_EQ(texts(onTop), before + QStringList{QStringLiteral("I will")});
  EXPECT_EQ(texts(beneath), before);

  // Back down: the first shows its own list again and goes on with the hub.
  back();
  back();
  ASSERT_EQ(appNavigator()->topPage(), beneath);
  EXPECT_EQ(texts(beneath), before);
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), groupId);
  EXPECT_EQ(ChatStreamService::instance().activeChatType(), ChatType::GROUP);
  typeAndSend(beneath, QStringLiteral("Great"));
  finishLoad(beneath);
  EXPECT_EQ(texts(beneath), before + QStringList({QStringLiteral("I will"), QStringLiteral("Great")}));
  EXPECT_EQ(beneath->listModel()->rowCount(), 3);
}

TEST_F(NestedJourney, TheLongChatOpenedAgainThreeDeepLeavesEachBeneathItsOwn) {
  const QString groupId = seedTrekCrew().first;

  ChatDetailScreen* first = openLongChat();
  ASSERT_NE(first, nullptr);
  const QStringList firstTexts = texts(first);

  // Her profile from "Tap for info", the shared group, its information page.
  emit first->view()->appBar()->infoTapped();
  ChatDetailScreen* group = openSharedGroup(groupId, first);
  ASSERT_NE(group, nullptr);
  letLoad(group);
  EXPECT_EQ(texts(group), QStringList{QStringLiteral("Who brings the tent?")});
  emit group->view()->appBar()->infoTapped();
  auto* info = awaitTop<GroupinfoScreen>();
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !info->isLoading(); }));

  // The long chat again, on top of it all, with a message sent from there.
  messageMember(info, QStringLiteral("Priya Patel"));
  auto* again = awaitTop<ChatDetailScreen>(group);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(again, first);
  EXPECT_EQ(again->chat().chatId, priya);
  finishLoad(again);
  EXPECT_EQ(texts(again), firstTexts);
  typeAndSend(again, QStringLiteral("From three deep"));
  finishLoad(again);
  EXPECT_EQ(texts(again).back(), QStringLiteral("From three deep"));

  // Down again: each conversation shows its own list and holds the hub once on top.
  back();
  back();
  ASSERT_EQ(appNavigator()->topPage(), group);
  EXPECT_EQ(texts(group), QStringList{QStringLiteral("Who brings the tent?")});
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), groupId);
  EXPECT_EQ(ChatStreamService::instance().activeChatType(), ChatType::GROUP);
  back();
  back();
  ASSERT_EQ(appNavigator()->topPage(), first);
  EXPECT_EQ(texts(first), firstTexts);
  EXPECT_EQ(first->listModel()->rowCount(), firstTexts.size());
  EXPECT_EQ(ChatStreamService::instance().activeChatId(), priya);
  EXPECT_EQ(ChatStreamService::instance().activeChatType(), ChatType::USER);
  typeAndSend(first, QStringLiteral("Back at the start"));
  finishLoad(first);
  EXPECT_EQ(texts(first).back(), QStringLiteral("Back at the start"));
  EXPECT_TRUE(texts(first).contains(QStringLiteral("From three deep")));
}
