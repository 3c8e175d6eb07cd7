// Forwarding from the conversation screen itself: the floating menu's Forward,
// which takes its message into the selection, and the screen's state
// afterwards. (Two texts to two chats with a caption through the app bar are
// the files journey's.)
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/forward/forward_chat_list_model.h"
#include "forward_fixture.h"
#include "lists/message_list_view.h"
#include "support/manual_clock.h"

namespace {

// Drives a real conversation screen on the fixture's navigator. Tests call openConversation()
// first, which returns once the first list has arrived, and only then look up ids with idOf(),
// because those come from the loaded list. Notices land in shown and sent callbacks in
// messageSentCalls.
class ForwardFromConversation : public ForwardTest {
 protected:
  // The screen's callbacks capture this fixture, so its pages are popped and the events that
  // leaves behind are run before the base fixture is torn down.
  void TearDown() override {
    while (navigator->depth() > 1) navigator->pop();
    QCoreApplication::processEvents();
    ForwardTest::TearDown();
  }

  ChatDetailScreen* openConversation() {
    navigator->resize(1024, 800);
    ChatDetailCallbacks callbacks;
    callbacks.onMessageSent = [this] { ++messageSentCalls; };
    callbacks.onShowSnackbar = [this](const QString& text, const QColor& colour) {
      // The colour is kept as #AARRGGBB, so a comparison with "#ff34b7f1" checks the opacity too.
      shown.append({text, colour.name(QColor::HexArgb)});
    };
    auto* screen = new ChatDetailScreen(conversation_setup::oneToOneChat(openChat), ChatType::USER, callbacks);
    navigator->push(screen, QStringLiteral("/user_chat"));
    // An ASSERT inside finishLoad() ends only that helper, so after a failed load the screen is
    // still returned and the test goes on.
    finishLoad(screen, 1);
    return screen;
  }

  // Counts over the whole test, and only requests for this chat with limit=200, so other requests
  // to the same path do not pass for a full load.
  int fullLoadsSent() {
    int count = 0;
    for (const fake::RecordedRequest& request : backend().requests())
      if (request.path == QStringLiteral("/api/chat/messages/") + openChat &&
          request.queryValue(QStringLiteral("limit")) == QLatin1String("200"))
        ++count;
    return count;
  }
  // The `nth` full load is sent, waits its 800 ms and hands its list over.
  void finishLoad(ChatDetailScreen* screen, int nth) {
    // The count is cumulative: the opening load is waited for as 1 and the reload after forwarding
    // as 2. The clock moves by hand, so it is advanced after the request is seen; a wait begun
    // later would still have its 800 ms to run.
    ASSERT_TRUE(waitUntil([&] { return fullLoadsSent() >= nth; }));
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Takes the first message whose text matches exactly. A missing text records a failure and
  // yields 0 without stopping the test; a matching message must have an id, as it is dereferenced
  // unchecked.
  static qint64 idOf(ChatDetailScreen* screen, const QString& text) {
    for (const MessagePtr& message : screen->messages())
      if (message->messageText() == text) return *message->messageId;
    ADD_FAILURE() << "no message " << text.toStdString();
    return 0;
  }

  ManualClock clock;
  QList<std::pair<QString, QString>> shown;
};

TEST_F(ForwardFromConversation, TheFloatingMenusForwardTakesItsMessageIntoTheSelection) {
  fake::Message mine;
  mine.senderId = me;
  mine.receiverId = openChat;
  mine.text = QStringLiteral("Bring the tickets");
  // One minute before the backend's now. The message has to be in the state before the screen
  // opens, or the first load would not bring it.
  mine.sentMs = state().nowMs() - 60'000;
  state().messages.append(mine);
  ChatDetailScreen* screen = openConversation();
  const qint64 first = idOf(screen, QStringLiteral("See you at six"));
  const qint64 second = idOf(screen, QStringLiteral("Bring the tickets"));
  // Only the second message is selected by hand. The first must join through the menu, so two
  // copies later prove that Forward added to the selection and did not replace it.
  screen->toggleMessageSelection(second);
  MessagePtr pointedAt;
  for (const MessagePtr& message : screen->messages())
    if (message->messageId == first) pointedAt = message;
  ASSERT_NE(pointedAt, nullptr);
  // The list's signal is emitted directly, in place of hovering over the message. It carries the
  // message's shared pointer, hence the search by id above.
  emit screen->view()->list()->floatingMenuRequested(pointedAt, screen->mapToGlobal(QPoint(40, 40)));
  // The entry is recognised by its data, not its label, and only in a visible menu, so a hidden
  // menu with the same entry is passed over.
  QAction* forwardEntry = nullptr;
  for (QMenu* menu : screen->findChildren<QMenu*>())
    if (menu->isVisible())
      for (QAction* action : menu->actions())
        if (action->data() == QStringLiteral("forward")) forwardEntry = action;
  ASSERT_NE(forwardEntry, nullptr);
  forwardEntry->trigger();

  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  ForwardToScreen* page = forwardPage();
  EXPECT_EQ(page->chats()->rowOf({ChatType::USER, openChat}), -1);
  tapChat(page, QStringLiteral("Priya Nair"));
  page->sendButton()->click();

  // Two messages to one chat make two requests.
  ASSERT_TRUE(waitUntil([this] { return sentTo(QStringLiteral("/api/message/send-text")).size() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return screen->selectedMessageIds().isEmpty(); }));
  finishLoad(screen, 2);
  QStringList bodies;
  for (const fake::RecordedRequest& request : sentTo(QStringLiteral("/api/message/send-text")))
    bodies.append(QString::fromUtf8(request.body));
  // Both, in the conversation's order, without a caption.
  const QString toPriya = QStringLiteral(R"(","chatType":"USER","receiverId":")") + priya + R"(","groupId":""})";
  // The first half of each body stops inside the open messageText string; toPriya starts with the
  // quote that closes it.
  EXPECT_EQ(bodies, (QStringList{R"({"messageText":"See you at six)" + toPriya,
                                 R"({"messageText":"Bring the tickets)" + toPriya}));
  EXPECT_EQ(
      shown,
      (QList<std::pair<QString, QString>>{{QStringLiteral("✓ Forwarded to 1 chat(s)"), QStringLiteral("#ff34b7f1")}}));
  // One call for the whole forward, although two copies went.
  EXPECT_EQ(messageSentCalls, 1);
  EXPECT_EQ(navigator->topPage(), screen);
}

TEST_F(ForwardFromConversation, GoingBackKeepsTheSelection) {
  ChatDetailScreen* screen = openConversation();
  const qint64 first = idOf(screen, QStringLiteral("See you at six"));
  screen->toggleMessageSelection(first);
  screen->forwardSelectedMessages();
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  forwardPage()->backButton()->click();
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen; }));
  // Gives a request or notice wrongly started by going back the chance to appear before the checks
  // that there is none.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(screen->selectedMessageIds(), QStringList{QString::number(first)});
  EXPECT_TRUE(sentTo(QStringLiteral("/api/message/send-text")).empty());
  EXPECT_TRUE(shown.isEmpty());
}

}  // namespace
