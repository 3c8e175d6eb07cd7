// An open group conversation follows the group's new name from the hub.
#include "chat/chat_app_bar_widget.h"
#include "chat_screen_fixture.h"

// Renames reach the open screen only as hub events here; the test reads each result from both the
// app bar label and the screen's own chat, and counts group requests to show that none causes a
// reload.
TEST_F(ChatScreenTest, ARenamedGroupRetitlesItsOpenConversationAlsoBeneathAnotherPage) {
  const QString group = state().groups.create(QStringLiteral("Team"), me, {partner}, state().nowMs()).id;
  ChatDetailScreen* screen =
      open(false, chatModel{.chatId = group, .title = QStringLiteral("Team"), .chatType = QStringLiteral("GROUP")},
           ChatType::GROUP);
  // The fixture's finishLoad counts requests under /api/chat/messages/ only, so a group load is
  // counted and ended by hand.
  const auto groupLoads = [this] {
    int count = 0;
    for (const fake::RecordedRequest& request : backend().requests())
      if (request.path.startsWith(QStringLiteral("/api/group/messages/"))) ++count;
    return count;
  };
  ASSERT_TRUE(waitUntil([&] { return groupLoads() == 1; }));
  // The clock is manual: loading lasts 800 ms on it, and the wait below would time out without
  // this step.
  clock.advance(std::chrono::milliseconds(800));
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
  deliver();
  QLabel* title = screen->view()->appBar()->title();
  ASSERT_EQ(title->text(), QStringLiteral("Team"));
  ChatStreamService& hub = ChatStreamService::instance();

  struct Notice {
    const char* name;
    ChatMetadataEvent event;
    QString expected;
  };
  const QString other = QStringLiteral("another-group");
  // The rows share one screen, so order matters: the last expects "Team Renamed" because the third
  // left it there.
  const Notice notices[] = {
      {"another chat", {other, QStringLiteral("Elsewhere"), ChatEvent::updated}, QStringLiteral("Team")},
      {"no new name", {group, std::nullopt, ChatEvent::updated}, QStringLiteral("Team")},
      {"renamed", {group, QStringLiteral("Team Renamed"), ChatEvent::updated}, QStringLiteral("Team Renamed")},
      {"accounts", {QString(), std::nullopt, ChatEvent::accountUpdated}, QStringLiteral("Team Renamed")},
  };
  for (const Notice& notice : notices) {
    SCOPED_TRACE(notice.name);
    hub.emitChatEvent(notice.event);
    deliver();
    EXPECT_EQ(title->text(), notice.expected);
    EXPECT_EQ(screen->chat().title, notice.expected);
  }

  // Renamed on its information page, above the conversation.
  navigator->pushNamed(QStringLiteral("/group_info"));
  // Sent while the other page covers the conversation, so the title checked after the pop was not
  // set by a later event.
  hub.emitChatEvent({group, QStringLiteral("Team Again"), ChatEvent::updated});
  deliver();
  navigator->pop();
  deliver();
  EXPECT_EQ(title->text(), QStringLiteral("Team Again"));
  // Still the opening load alone, after five events.
  EXPECT_EQ(groupLoads(), 1) << "a new title keeps the messages shown";
}
