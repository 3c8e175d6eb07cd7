// The conversation opens the other user's profile and the picture viewer.
#include <QLabel>

#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/conversation_links.h"
#include "config/app_config.h"
#include "lists/message_list_view.h"
#include "profile/other_userdetail_screen.h"
#include "profile_fixture.h"
#include "widgets/profile_viewer.h"

namespace {

// Sets the link that leads from a conversation to a profile. The link is shared state outside the
// fixture, so it is set for every test and cleared again in TearDown, or later tests would open
// real profile pages too.
class ConversationLinksTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    conversationLinks().userProfile = [](const QString& id) -> QWidget* { return new OtherUserdetailScreen(id); };
    otherId = addUser(QStringLiteral("Ravi"), QStringLiteral("Kumar"), QStringLiteral("9800000001"));
  }
  void TearDown() override {
    conversationLinks() = {};
    ProfileTest::TearDown();
  }
  // Opens a one-to-one chat with Ravi. Without an argument the chat has no full-size picture.
  ChatDetailScreen* openChat(std::optional<QString> mainImage = std::nullopt) {
    chatModel chat;
    chat.chatId = otherId;
    chat.title = QStringLiteral("Ravi Kumar");
    chat.chatType = QStringLiteral("USER");
    chat.mainImage = mainImage;
    return open(new ChatDetailScreen(chat, ChatType::USER));
  }
  // Waits until the top page is a Page and returns it. If none comes in time the test is marked
  // failed and the result is null, so callers assert before using it.
  template <typename Page>
  Page* awaitTop() {
    Page* page = nullptr;
    EXPECT_TRUE(waitUntil([&] { return (page = qobject_cast<Page*>(navigator->topPage())) != nullptr; }));
    return page;
  }

  QString otherId;
};

}  // namespace

TEST_F(ConversationLinksTest, TapForInfoAndASendersNameOpenTheirProfile) {
  ChatDetailScreen* chat = openChat();
  emit chat->view()->appBar()->infoTapped();
  auto* profile = awaitTop<OtherUserdetailScreen>();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->userId(), otherId);
  navigator->pop();
  // The chat has to be on top again before the second signal, or the first profile could still be
  // taken for the sender's.
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == chat; }));

  // An id other than Ravi's shows that the sender's own id is passed on and not that of the chat.
  emit chat->view()->list()->senderClicked(QStringLiteral("sender-7"));
  auto* sender = awaitTop<OtherUserdetailScreen>();
  ASSERT_NE(sender, nullptr);
  EXPECT_EQ(sender->userId(), "sender-7");
}

TEST_F(ConversationLinksTest, TheAvatarOpensTheViewerWithTheFullSizePicture) {
  ChatDetailScreen* chat = openChat(QStringLiteral("/files/profile/full.png"));
  emit chat->view()->appBar()->avatarTapped();
  auto* viewer = awaitTop<ProfileViewer>();
  ASSERT_NE(viewer, nullptr);
  // The chat holds a path, and the viewer gets it with the backend's address in front.
  EXPECT_EQ(viewer->imageUrl(), config::backendBaseUrl() + QStringLiteral("/files/profile/full.png"));
  EXPECT_EQ(viewer->title(), "Ravi Kumar");
}

TEST_F(ConversationLinksTest, WithoutAFullSizePictureTheViewerClosesAtOnce) {
  ChatDetailScreen* plain = openChat();
  emit plain->view()->appBar()->avatarTapped();
  // The notice tells that the viewer has given up. After that the conversation has to be on top
  // again.
  ASSERT_TRUE(waitUntil([&] { return notice() == failure(QStringLiteral("No profile picture available")); }));
  EXPECT_EQ(navigator->topPage(), plain);
}
