// Sending a text: the local copy, the request, the reload, and what a failure keeps.
#include "chat_screen_fixture.h"

#include <QJsonDocument>

#include "lists/message_list_model.h"

namespace {

using ChatSending = ChatScreenTest;

// Follows one send through two stages: the local copy that stands in the list first, and the
// service's record that takes its place with the reload.
TEST_F(ChatSending, EnterSendsTheTrimmedTextShowsItAtOnceAndReloads) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  typeText(screen, "  Hello there  ");
  pressEnter(screen);
  // The field is emptied by the press itself, before any answer is in; a failed send has to put
  // the text back, as ChatSendFaults checks.
  EXPECT_EQ(composeText(screen), QString());
  deliver();
  // The local copy shows before the service answers.
  ASSERT_EQ(screen->messages().size(), 3);
  EXPECT_EQ(screen->messages().back()->messageText(), QStringLiteral("Hello there"));
  EXPECT_EQ(screen->messages().back()->senderId, me);
  finishLoad(screen);
  // The body is compared byte for byte, so the order of the keys and the empty groupId are held
  // fixed along with the trimmed text.
  EXPECT_EQ(bodiesTo("/api/message/send-text"),
            QList<QByteArray>{R"({"messageText":"Hello there","chatType":"USER","receiverId":")" + partner.toUtf8() +
                              R"(","groupId":""})"});
  EXPECT_EQ(notices, (QList<Notice>{success("Message sent ✓")}));
  EXPECT_EQ(messagesSent, 1);
  EXPECT_EQ(texts(screen->messages()).back(), QStringLiteral("Hello there"));
  // The service's record replaced the local copy.
  EXPECT_LT(*screen->messages().back()->messageId, 1'000'000'000);
}

TEST_F(ChatSending, SpacesOnlySendNothingAndStayInTheField) {
  ChatDetailScreen* screen = openLoaded();
  typeText(screen, "   ");
  pressEnter(screen);
  deliver();
  EXPECT_EQ(composeText(screen), QStringLiteral("   "));
  EXPECT_TRUE(sentTo("/api/message/send-text").empty());
}

TEST_F(ChatSending, ShiftEnterStartsANewLineAndTheKeypadEnterDoesNotSend) {
  ChatDetailScreen* screen = openLoaded();
  typeText(screen, "one");
  pressEnter(screen, Qt::ShiftModifier);
  typeText(screen, "two");
  // Return and the keypad's Enter are different keys in Qt. The keypad's one puts a line break
  // into the field like Shift and Return do, which is why the expected text ends in a break after
  // "two".
  QTest::keyClick(screen->findChild<ChatInputWidget*>()->field(), Qt::Key_Enter, Qt::KeypadModifier);
  deliver();
  EXPECT_EQ(composeText(screen), QStringLiteral("one\ntwo\n"));
  EXPECT_TRUE(sentTo("/api/message/send-text").empty());
}

TEST_F(ChatSending, AHeldEnterSendsOnce) {
  ChatDetailScreen* screen = openLoaded();
  typeText(screen, "once");
  QPlainTextEdit* field = screen->findChild<ChatInputWidget*>()->field();
  QTest::keyPress(field, Qt::Key_Return);
  // The last argument marks the event as an automatic repeat, which is what a key held down
  // produces. It is sent between press and release, as from a real keyboard.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(field, &repeat);
  QTest::keyRelease(field, Qt::Key_Return);
  finishLoad(screen);
  EXPECT_EQ(sentTo("/api/message/send-text").size(), 1u);
}

// Every way the send can fail puts the text back and takes the local copy away.
struct SendFault {
  // Becomes the end of the test's name, so it has to be unique within its suite and free of spaces
  // and punctuation other than underscores.
  const char* name;
  fake::Fault fault;
};

class ChatSendFaults : public ChatScreenTest, public ::testing::WithParamInterface<SendFault> {};

TEST_P(ChatSendFaults, TakeTheLocalCopyAwayAndPutTheTextBack) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  backend().injectFault("/api/message/send-text", GetParam().fault);
  typeText(screen, "Lost?");
  pressEnter(screen);
  // A failed send is known by its notice, so that is waited for instead of a reload.
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  deliver();
  EXPECT_EQ(composeText(screen), QStringLiteral("Lost?"));
  EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2"}));
  // Two of the faults carry the service's own message, "No", yet the user reads the same general
  // text in the failure colour for each fault.
  EXPECT_EQ(notices.front().colour, noticeColour(NoticeKind::Failure));
  EXPECT_EQ(notices.front().text, QStringLiteral("Failed to send message"));
  EXPECT_EQ(messagesSent, 0);
}

// The faults marked always() stay in force, so that a repeated request, after a dropped connection
// or a 401, meets the same failure and does not succeed unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Faults, ChatSendFaults,
    ::testing::Values(SendFault{"server_error", fake::Fault::answer(500)},
                      SendFault{"refused", fake::Fault::answer(400, R"({"success":false,"message":"No"})")},
                      // A refusal the service states, whatever the status.
                      SendFault{"refused_2xx", fake::Fault::answer(200, R"({"success":false,"message":"No"})")},
                      SendFault{"dropped", fake::Fault::dropConnection().always()},
                      SendFault{"unauthorised", fake::Fault::answer(401).always()}),
    [](const auto& info) { return std::string(info.param.name); });

class ChatSendsKept : public ChatScreenTest, public ::testing::WithParamInterface<SendFault> {};

// A 2xx answer that states no refusal means the service kept the message: the
// local copy stays and the text is not put back, so it is never sent twice.
TEST_P(ChatSendsKept, KeepTheMessageOnceAndTheFieldEmpty) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  backend().injectFault("/api/message/send-text", GetParam().fault);
  typeText(screen, "Kept");
  pressEnter(screen);
  finishLoad(screen);
  EXPECT_EQ(composeText(screen), QString());
  EXPECT_EQ(notices, (QList<Notice>{success("Message sent ✓")}));
  EXPECT_EQ(messagesSent, 1);
  // A single "Kept" after the reload: the local copy and the service's record do not stand side by
  // side.
  EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2", "Kept"}));
  EXPECT_EQ(sentTo("/api/message/send-text").size(), 1u);
}

// An empty body and a text that is not JSON. Neither says success or failure, and both count as
// kept, in contrast to refused_2xx above, which has the same status but states success false.
INSTANTIATE_TEST_SUITE_P(Answers, ChatSendsKept,
                         ::testing::Values(SendFault{"empty_2xx", fake::Fault::emptyBody()},
                                           SendFault{"plain_text_2xx", fake::Fault::malformedJson()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatSending, AFailedSendNeverOverwritesWhatWasTypedMeanwhile) {
  ChatDetailScreen* screen = openLoaded();
  backend().injectFault("/api/message/send-text", fake::Fault::answer(500));
  typeText(screen, "first");
  pressEnter(screen);
  // Typed while the first request is under way. The failure then finds the field in use and leaves
  // it alone, so "first" is not put back.
  typeText(screen, "second thoughts");
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  EXPECT_EQ(composeText(screen), QStringLiteral("second thoughts"));
}

}  // namespace
