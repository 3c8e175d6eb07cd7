// A tap on a chat's picture in the list opens the picture viewer.
#include "config/app_config.h"
#include "home_fixture.h"
#include "lists/chat_list_delegate.h"
#include "widgets/profile_viewer.h"

// Answers the list with two chats, one with a mainImage and one without, and clicks the middle of
// each avatar. The first click has to bring up a ProfileViewer and make no conversation, while the
// second has to make the conversation for "Plain".
TEST_F(HomeTest, ATapOnAFullSizePictureOpensTheViewerAndOtherTapsTheChat) {
  answerChats(
      {QJsonObject{{"chatId", "p1"},
                   {"title", "Pictured"},
                   {"chatType", "USER"},
                   {"lastMessageTime", "2024-03-12T08:00:00"},
                   {"image", "/files/t.png"},
                   {"mainImage", "/files/full.png"}},
       QJsonObject{
           {"chatId", "n1"}, {"title", "Plain"}, {"chatType", "USER"}, {"lastMessageTime", "2024-03-11T08:00:00"}}});
  open({420, 800});
  ChatListView* view = list()->listView();
  const QRect first = view->visualRect(list()->chatListModel()->index(0));
  // The delegate works out the avatar's place from the row's rectangle, so the click follows the
  // layout instead of fixed pixels.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chatDelegate()->avatarRect(first).center());
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<ProfileViewer*>(navigator->topPage()) != nullptr; }));
  auto* viewer = qobject_cast<ProfileViewer*>(navigator->topPage());
  // The viewer gets the mainImage path behind the backend's base URL, not the smaller
  // "/files/t.png" from image.
  EXPECT_EQ(viewer->imageUrl(), config::backendBaseUrl() + QStringLiteral("/files/full.png"));
  EXPECT_EQ(viewer->title(), "Pictured");
  EXPECT_TRUE(FakeConversation::made().isEmpty());
  navigator->pop();
  // The list must be the top page again before the second click is sent to it.
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == layout; }));

  // Without a full-size picture the avatar is part of the row.
  const QRect second = view->visualRect(list()->chatListModel()->index(1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chatDelegate()->avatarRect(second).center());
  ASSERT_TRUE(waitUntil([&] { return !FakeConversation::made().isEmpty(); }));
  EXPECT_EQ(FakeConversation::made().front()->chat.title, "Plain");
}
