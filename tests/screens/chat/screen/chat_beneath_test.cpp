// A conversation whose send or edit fails while another conversation is open
// on top of it: it does not own the hub then, yet its own list takes the
// same correction, so that coming back shows no message that was never sent
// and no text the service refused.
#include "chat_screen_fixture.h"

namespace {

class ChatBeneath : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    ids = seed(3);
    screen = openLoaded();
  }
  // Another conversation opened on top, which takes the hub.
  void openAnotherOnTop() {
    fake::Group& group = state().groups.create("Trip", me, {partner}, QDateTime::currentMSecsSinceEpoch());
    const chatModel chat{.chatId = group.id, .title = QStringLiteral("Trip"), .chatType = QStringLiteral("GROUP")};
    navigator->push(new ChatDetailScreen(chat, ChatType::GROUP), QStringLiteral("/user_chat"));
  }
  void backToIt() {
    navigator->pop();
    deliver();
  }
  QList<qint64> ids;
  ChatDetailScreen* screen = nullptr;
};

TEST_F(ChatBeneath, ASendThatFailsLeavesNoMessageThatWasNeverSent) {
  backend().injectFault("/api/message/send-text", fake::Fault::answer(500));
  typeText(screen, "see you there");
  pressEnter(screen);
  conversation_setup::deliverPostedLists();  // the local copy is shown, the answer not in yet
  ASSERT_EQ(screen->messages().size(), 4);
  openAnotherOnTop();
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2", "Message 3"}));
  backToIt();
  EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2", "Message 3"}));
}

TEST_F(ChatBeneath, ARefusedEditLeavesTheTextTheServiceKept) {
  backend().injectFault("/api/message/update-groupmessage/*",
                        fake::Fault::answer(200, R"({"success":false,"message":"Editing is closed"})"));
  startDetached(screen->performEditMessage(ids[1], QStringLiteral("Never mind")), "edit");
  conversation_setup::deliverPostedLists();
  ASSERT_EQ(shown(screen, ids[1])->messageText(), QStringLiteral("Never mind"));
  openAnotherOnTop();
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  backToIt();
  const MessagePtr message = shown(screen, ids[1]);
  EXPECT_EQ(message->messageText(), QStringLiteral("Message 2"));
  EXPECT_FALSE(message->isModified.value_or(false));
}

}  // namespace
