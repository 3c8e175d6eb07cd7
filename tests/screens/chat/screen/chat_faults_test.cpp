// The full load against every fault of the service: a clear notice, nothing
// lost from the list, and the compose text kept.
#include "chat_screen_fixture.h"

namespace {

// The service saying it will not give the messages.
const QByteArray kChatRefusal = R"({"success":false,"message":"Conversation temporarily unavailable"})";

// One fault of the service and what the reload must make of it. The name ends up in the test's
// name, so it must be unique and free of spaces and signs.
struct LoadFault {
  const char* name;
  fake::Fault fault;
  bool fails;  // whether the load reports an error (else it still shows the messages)
};

class ChatLoadFaults : public ChatScreenTest, public ::testing::WithParamInterface<LoadFault> {};

TEST_P(ChatLoadFaults, KeepTheListAndTheComposeText) {
  seed(4);
  ChatDetailScreen* screen = openLoaded();
  ASSERT_EQ(screen->messages().size(), 4);
  notices.clear();
  typeText(screen, "half a thought");
  // Set only after the conversation has loaded, so the fault meets the reload and there are four
  // messages that could be lost.
  backend().injectFault("/api/chat/messages/*", GetParam().fault);
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  EXPECT_EQ(composeText(screen), QStringLiteral("half a thought"));
  if (GetParam().fails) {
    // The notice is the same for every failure; even the refusal's own message is not shown here.
    EXPECT_EQ(notices, (QList<Notice>{failure("Error loading messages")}));
    // Comparing the texts, not just their number, also catches a list that was reordered or partly
    // replaced.
    EXPECT_EQ(texts(screen->messages()), (QStringList{"Message 1", "Message 2", "Message 3", "Message 4"}));
  } else {
    EXPECT_TRUE(notices.isEmpty());
  }
}

// Two faults are no failure for the user: a late answer is waited for, and a single 401 is
// followed by a renewal. The others must all fail as a whole, even where only one member such as
// "isDeleted" is of the wrong kind, so no half-read page replaces the list.
INSTANTIATE_TEST_SUITE_P(Faults, ChatLoadFaults,
                         ::testing::Values(LoadFault{"server_error", fake::Fault::answer(500), true},
                                           LoadFault{"dropped", fake::Fault::dropConnection().always(), true},
                                           LoadFault{"malformed", fake::Fault::malformedJson(), true},
                                           LoadFault{"truncated", fake::Fault::truncatedJson(), true},
                                           LoadFault{"empty_body", fake::Fault::answer(200), true},
                                           LoadFault{"wrong_kinds", fake::Fault::wrongKinds({"isDeleted"}), true},
                                           LoadFault{"data_not_a_list", fake::Fault::wrongKinds({"data"}), true},
                                           LoadFault{"refused", fake::Fault::answer(200, kChatRefusal), true},
                                           LoadFault{"refused_with_an_empty_list",
                                                     fake::Fault::answer(200, R"({"success":false,"data":[]})"), true},
                                           LoadFault{"refused_unsaid", fake::Fault::answer(200, "{}"), true},
                                           LoadFault{"refused_in_50_mb", fake::Fault::hugeMessage(50'000'000), true},
                                           LoadFault{"delayed", fake::Fault::delayed(std::chrono::milliseconds(400)),
                                                     false},
                                           LoadFault{"renewed_after_401", fake::Fault::answer(401), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only a true "success" tells what the conversation holds: one without a list
// holds nothing, and the conversation invites the first message.
class ChatEmptySuccess : public ChatScreenTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChatEmptySuccess, ShowsAnEmptyConversationWithoutANotice) {
  seed(2);
  // The service does hold two messages, so the empty conversation can only come from this answer.
  // It is set before the screen opens and meets the first load.
  backend().injectFault("/api/chat/messages/*", fake::Fault::answer(200, GetParam()));
  ChatDetailScreen* screen = openLoaded();
  EXPECT_TRUE(screen->messages().isEmpty());
  EXPECT_EQ(screen->errorMessage(), std::nullopt);
  EXPECT_EQ(screen->view()->emptyText()->text(), QStringLiteral("No messages yet"));
  EXPECT_TRUE(notices.isEmpty());
}

// The three ways to hold nothing: no "data" at all, a null one and an empty list.
INSTANTIATE_TEST_SUITE_P(Answers, ChatEmptySuccess,
                         ::testing::Values(R"({"success":true})", R"({"success":true,"data":null})",
                                           R"({"success":true,"data":[]})"));

TEST_F(ChatScreenTest, AGroupTextNamesTheGroupBeforeTheEmptyReceiver) {
  fake::Group& group = state().groups.create("Trip", me, {partner}, QDateTime::currentMSecsSinceEpoch());
  const chatModel chat{.chatId = group.id, .title = QStringLiteral("Trip"), .chatType = QStringLiteral("GROUP")};
  ChatDetailScreen* screen = open(false, chat, ChatType::GROUP);
  // The load is driven by hand: the test waits for the request to this group's own path, moves the
  // clock by 800 ms and then waits for the loading to end.
  ASSERT_TRUE(waitUntil([&] { return !sentTo("/api/group/messages/" + group.id).empty(); }));
  clock.advance(std::chrono::milliseconds(800));
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
  typeText(screen, "Packed?");
  pressEnter(screen);
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  // Compared byte for byte: for a group groupId comes before the empty receiverId, the reverse of
  // a private text. A text that is no reply has no replyToMessageId.
  EXPECT_EQ(bodiesTo("/api/message/send-text"),
            QList<QByteArray>{R"({"messageText":"Packed?","chatType":"GROUP","groupId":")" + group.id.toUtf8() +
                              R"(","receiverId":""})"});
  // Lets the load that follows the send come to its end before the fixture is taken down.
  deliver();
  clock.advance(std::chrono::milliseconds(800));
  ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
}

}  // namespace

namespace {

// Needs no flag for the outcome as LoadFault does, since every fault listed for it must fail.
struct FirstLoadFault {
  const char* name;
  fake::Fault fault;
};

class ChatFirstLoadFaults : public ChatScreenTest, public ::testing::WithParamInterface<FirstLoadFault> {};

// Nothing shown yet: the failure is told, never taken for an empty conversation.
TEST_P(ChatFirstLoadFaults, SayTheLoadFailedRatherThanNoMessagesYet) {
  seed(3);
  // Set before the screen opens, so the very first load fails and there are no earlier messages to
  // fall back on.
  backend().injectFault("/api/chat/messages/*", GetParam().fault);
  ChatDetailScreen* screen = openLoaded();
  // The area is the same one that an empty conversation shows, so only its text tells a failed
  // load from "No messages yet".
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Empty);
  EXPECT_EQ(screen->view()->emptyText()->text(), QStringLiteral("Error loading messages"));
  EXPECT_EQ(notices, (QList<Notice>{failure("Error loading messages")}));
}

// wrongKinds with no names changes every member, with a name only that one. A "success" of another
// kind must fail like a refusal and not be read as true.
INSTANTIATE_TEST_SUITE_P(Faults, ChatFirstLoadFaults,
                         ::testing::Values(FirstLoadFault{"every_member_of_another_kind", fake::Fault::wrongKinds()},
                                           FirstLoadFault{"success_of_another_kind",
                                                          fake::Fault::wrongKinds({"success"})},
                                           FirstLoadFault{"server_error", fake::Fault::answer(500)},
                                           FirstLoadFault{"refused", fake::Fault::answer(200, kChatRefusal)},
                                           FirstLoadFault{"refused_in_50_mb", fake::Fault::hugeMessage(50'000'000)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatScreenTest, AReloadWithASuccessOfAnotherKindKeepsTheMessages) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  // The same fault as in the first-load cases, but with two messages already on screen: they stay,
  // and the notice alone tells of the failure.
  backend().injectFault("/api/chat/messages/*", fake::Fault::wrongKinds({"success"}));
  startDetached(screen->loadMessages(), "reload");
  finishLoad(screen);
  EXPECT_EQ(screen->messages().size(), 2);
  EXPECT_EQ(notices, (QList<Notice>{failure("Error loading messages")}));
}

}  // namespace
