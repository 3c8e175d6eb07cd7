// The forward page against the fake backend: the chats it offers, choosing
// and un-choosing them, what it closes with, and the whole flow from the
// conversation's Forward command.
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include "chat/forward/forward_chat_list_model.h"
#include "chat/forward/forward_chosen_delegate.h"
#include "forward_fixture.h"
#include "multipart_form.h"
#include "support/log_capture.h"
#include "widgets/progress_ring.h"

namespace {

// Drives a ForwardToScreen through its own widgets and models and keeps what it closes with in a
// shared slot, so a test can tell a page that is still open from one that has closed with nothing.
class ForwardPage : public ForwardTest {
 protected:
  // Pushes the page for the open chat and waits for its list; the result lands in `closedWith`.
  ForwardToScreen* open(const QString& currentUserChat) {
    auto* page = new ForwardToScreen(ChatKey{ChatType::USER, currentUserChat});
    // Each page gets a fresh slot. The waiting coroutine holds its own share of it, so a page that
    // closes late still writes to memory that exists, and never into the slot of a page opened
    // after it.
    m_result = std::make_shared<std::optional<QVariant>>();
    (void)awaitResult(navigator->pushForResult(page), m_result);
    // EXPECT and not ASSERT, because a fatal assertion can only return from a function without a
    // result. After a timeout the failure is recorded and the page is returned all the same.
    EXPECT_TRUE(waitUntil([page] { return !page->isLoading(); }));
    return page;
  }
  // Both parameters are taken by value so that they live in the coroutine's frame. References
  // would dangle once open() has returned while the task still waits for the page to close.
  static QCoro::Task<> awaitResult(QCoro::Task<QVariant> task, std::shared_ptr<std::optional<QVariant>> into) {
    *into = co_await std::move(task);
  }
  // Two levels of emptiness: no value means the page is still open, while a value holding an
  // invalid QVariant means it closed without a choice. Needs open() first, as the slot is null
  // before that.
  std::optional<QVariant> closedWith() const { return *m_result; }

  static QStringList titlesOf(const ForwardToScreen* page) {
    QStringList titles;
    for (int row = 0; row < page->chats()->rowCount(); ++row)
      titles.append(page->chats()->index(row).data(ForwardChatListModel::TitleRole).toString());
    return titles;
  }
  static QStringList stripTitles(const ForwardToScreen* page) {
    QStringList words;
    // The strip has a model of its own, so its row numbers count only the chosen chats and differ
    // from the rows of the chat list.
    const QAbstractItemModel* strip = page->chosenStrip()->model();
    for (int row = 0; row < strip->rowCount(); ++row)
      words.append(strip->index(row, 0).data(ForwardChatListModel::FirstWordRole).toString());
    return words;
  }
  // The badge's place is worked out from the delegate's geometry for the item's rectangle. The
  // click goes to the viewport because visualRect() answers in the viewport's coordinates and an
  // item view takes its mouse events there.
  static void tapBadge(ForwardToScreen* page, int stripRow) {
    QListView* strip = page->chosenStrip();
    const QRect item = strip->visualRect(strip->model()->index(stripRow, 0));
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                      page->chosenDelegate()->badgeRect(item).center().toPoint());
  }

 private:
  std::shared_ptr<std::optional<QVariant>> m_result;
};

TEST_F(ForwardPage, OffersEveryChatButTheOpenOneInTheServicesOrder) {
  ForwardToScreen* page = open(openChat);
  const std::vector<fake::RecordedRequest> asked = sentTo(QStringLiteral("/api/home/chats"));
  // Fatal, so that asked[0] below is not read from an empty vector.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].method, QStringLiteral("GET"));
  EXPECT_TRUE(asked[0].header("Authorization").startsWith("Bearer "));
  EXPECT_EQ(titlesOf(page), (QStringList{"Weekend Trip", "Rahul Verma", "Priya Nair"}));
  EXPECT_EQ(page->chats()->index(2).data(ForwardChatListModel::LastMessageRole).toString(),
            QStringLiteral("Lunch tomorrow?"));
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Forward to..."));
  EXPECT_TRUE(page->chatList()->isVisible());
  EXPECT_FALSE(page->selectedLabel()->isVisible());
  EXPECT_FALSE(page->bottomPanel()->isVisible());
  // A chat's picture comes from its "image" as it stands; the others show their initial.
  EXPECT_TRUE(waitUntil(
      [page] { return !page->chats()->index(1).data(ForwardChatListModel::PictureRole).value<QImage>().isNull(); }));
  // Looked at only after row 1's picture has arrived, which makes it less likely that this one is
  // empty merely because loading is still under way.
  EXPECT_TRUE(page->chats()->index(2).data(ForwardChatListModel::PictureRole).value<QImage>().isNull());
  EXPECT_EQ(page->chats()->index(2).data(ForwardChatListModel::InitialRole).toString(), QStringLiteral("P"));
  // Fetched once, however often the row is painted.
  EXPECT_EQ(sentTo(state().users.find(rahul)->profileThumbnail).size(), 1u);
}

// With nothing else to offer, or no list at all, the page says so and can only go back.
struct EmptyCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must differ from case to case.
  const char* what;
  std::optional<fake::Fault> fault;  // none: the service's only chat is the open one
  // Left empty, it means that the log is not looked at, not that nothing may be logged.
  QString logged;
};

// ForwardPage is an ordinary fixture, so the parameter comes in through WithParamInterface rather
// than through TestWithParam, which would bring a second Test base.
class ForwardPageEmpty : public ForwardPage, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(ForwardPageEmpty, ShowsNoChatsAvailable) {
  // Made before the page opens, so that what is logged during loading is caught.
  LogCapture log;
  if (GetParam().fault) {
    // The fault has to be in place before open(), since that is where the page asks for its chats.
    backend().injectFault(QStringLiteral("/api/home/chats"), *GetParam().fault);
  } else {
    // Someone whose one conversation is the open one.
    const QString loner = signIn(QStringLiteral("9111111111"));
    // This one message gives the new user a conversation with openChat. The service then has a
    // chat to list, and the zero rows below come from the page leaving it out rather than from an
    // empty answer.
    fake::Message hello;
    hello.senderId = openChat;
    hello.receiverId = loner;
    hello.text = QStringLiteral("Hello");
    hello.sentMs = state().nowMs();
    state().messages.append(hello);
  }
  ForwardToScreen* page = open(openChat);
  EXPECT_EQ(page->chats()->rowCount(), 0);
  EXPECT_TRUE(page->emptyLabel()->isVisible());
  EXPECT_EQ(page->emptyLabel()->text(), QStringLiteral("No chats available"));
  EXPECT_FALSE(page->chatList()->isVisible());
  EXPECT_FALSE(page->progressRing()->isVisible());
  if (!GetParam().logged.isEmpty()) {
    // Only the beginning of the line is given in the table; the error's own words may follow it.
    EXPECT_TRUE(log.anyContains(GetParam().logged)) << log.lines().join('\n').toStdString();
  }
  page->backButton()->click();
  // Waits for the slot to be filled at all; the check after it then looks at the QVariant inside,
  // which is invalid when the page is left by its back button.
  ASSERT_TRUE(waitUntil([this] { return closedWith().has_value(); }));
  EXPECT_FALSE(closedWith()->isValid());
}

// Only the error answer and the dropped connection are expected to leave a log line. The two
// answers with unusable content must lead to the same empty page, but nothing is asked of the log
// for them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ForwardPageEmpty,
    ::testing::Values(EmptyCase{"only_the_open_chat", std::nullopt, {}},
                      EmptyCase{"server_error", fake::Fault::answer(500, R"({"message":"Down"})"),
                                QStringLiteral("Error loading chats: ")},
                      EmptyCase{"malformed", fake::Fault::malformedJson(), {}},
                      EmptyCase{"data_of_the_wrong_kind", fake::Fault::wrongKinds({QStringLiteral("data")}), {}},
                      EmptyCase{"dropped", fake::Fault::dropConnection().always(),
                                QStringLiteral("Error loading chats: ")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ForwardPage, ShowsItsProgressUntilTheChatsArrive) {
  backend().injectFault(QStringLiteral("/api/home/chats"), fake::Fault::delayed(std::chrono::milliseconds(300)));
  // Pushed by hand because open() returns only after loading has ended. The 300 ms delay leaves
  // time for the checks that follow, which look at the page at once and wait for nothing.
  auto* page = new ForwardToScreen(ChatKey{ChatType::USER, openChat});
  navigator->push(page);
  EXPECT_TRUE(page->isLoading());
  EXPECT_TRUE(page->progressRing()->isVisible());
  EXPECT_FALSE(page->chatList()->isVisible());
  ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
  EXPECT_TRUE(page->chatList()->isVisible());
}

TEST_F(ForwardPage, ATapChoosesAChatAndASecondTapLetsItGo) {
  ForwardToScreen* page = open(openChat);
  tapChat(page, QStringLiteral("Priya Nair"));
  tapChat(page, QStringLiteral("Weekend Trip"));
  EXPECT_EQ(page->selectedLabel()->text(), QStringLiteral("2 selected"));
  EXPECT_TRUE(page->selectedLabel()->isVisible());
  EXPECT_TRUE(page->bottomPanel()->isVisible());
  // The strip keeps the list's order, not the order of tapping.
  EXPECT_EQ(stripTitles(page), (QStringList{"Weekend", "Priya"}));
  EXPECT_EQ(page->messageField()->placeholderText(), QStringLiteral("Add a message..."));

  // The second tap on Priya's row takes her out again: the count falls from 2 to 1 and the strip
  // keeps only the group.
  tapChat(page, QStringLiteral("Priya Nair"));
  EXPECT_EQ(page->selectedLabel()->text(), QStringLiteral("1 selected"));
  EXPECT_EQ(stripTitles(page), (QStringList{"Weekend"}));
  tapChat(page, QStringLiteral("Weekend Trip"));
  // Un-choosing the last chat hides the count and the panel, rather than showing a count of zero.
  EXPECT_FALSE(page->selectedLabel()->isVisible());
  EXPECT_FALSE(page->bottomPanel()->isVisible());
  // With nothing chosen, sending does nothing.
  page->onSendPressed();
  // Still shown, so the page did not close with an empty list of targets.
  EXPECT_TRUE(navigator->isShown(page));
}

TEST_F(ForwardPage, TheBadgeLetsAChatGoAndOnlyTheLastChoiceIsSentTo) {
  ForwardToScreen* page = open(openChat);
  tapChat(page, QStringLiteral("Rahul Verma"));
  // Strip row 0 is the one chosen chat, so its badge brings the count from 1 to 0, just as a
  // second tap on the list's row would.
  tapBadge(page, 0);
  EXPECT_EQ(page->chats()->chosenCount(), 0);
  EXPECT_FALSE(page->bottomPanel()->isVisible());
  tapChat(page, QStringLiteral("Priya Nair"));
  // The blanks and the tab around the words are there to be trimmed: the target below carries
  // "have a look".
  page->messageField()->setText(QStringLiteral("  have a look \t"));
  page->sendButton()->click();
  ASSERT_TRUE(waitUntil([this] { return closedWith().has_value(); }));
  // The type is checked first because value() on a QVariant of an unrelated type quietly gives an
  // empty list, which would make a wrong type look like a wrong choice.
  ASSERT_EQ(closedWith()->metaType(), QMetaType::fromType<QList<ForwardTarget>>());
  EXPECT_EQ(closedWith()->value<QList<ForwardTarget>>(),
            (QList<ForwardTarget>{
                {priya, QStringLiteral("USER"), QStringLiteral("Priya Nair"), QStringLiteral("have a look")}}));
}

TEST_F(ForwardPage, ClosesWithTheChosenChatsInTheListsOrder) {
  ForwardToScreen* page = open(openChat);
  // Tapped in the reverse of the list's order: the result below still has the group first, and
  // both targets carry the same message.
  tapChat(page, QStringLiteral("Priya Nair"));
  tapChat(page, QStringLiteral("Weekend Trip"));
  // Enter in the message field sends too.
  page->messageField()->setFocus();
  QTest::keyClicks(page->messageField(), QStringLiteral("FYI"));
  QTest::keyClick(page->messageField(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([this] { return closedWith().has_value(); }));
  EXPECT_EQ(
      closedWith()->value<QList<ForwardTarget>>(),
      (QList<ForwardTarget>{{group, QStringLiteral("GROUP"), QStringLiteral("Weekend Trip"), QStringLiteral("FYI")},
                            {priya, QStringLiteral("USER"), QStringLiteral("Priya Nair"), QStringLiteral("FYI")}}));
}

// The conversation's Forward command: the page, then the copies, then the report.
class ForwardJourney : public ForwardPage {
 protected:
  // The tests start this without awaiting it, and it runs at once until the flow first has to
  // wait. `done` is shared because the flow outlives the call, and it turns true only after the
  // copies and the report, so waiting for it covers everything.
  QCoro::Task<> forward(MessageList list, QStringList ids, std::shared_ptr<bool> done) {
    // The list and the selection stay in the fixture, where a test can still change them while the
    // forward page is open.
    messages = std::move(list);
    selected = std::move(ids);
    co_await MessageForwarding::forwardSelectedMessages(context());
    *done = true;
  }
};

// The two texts to two chats with a caption of a whole conversation are the
// files journey's; here a text and a picture, whose copy is fetched and sent
// again as a file.
TEST_F(ForwardJourney, ATextAndAPictureToTwoChatsWithACaption) {
  LogCapture log;
  const MessageList list{textMessage(101, QStringLiteral("Venue changed")),
                         fileMessage(102, QStringLiteral("map.png"), QStringLiteral("IMAGE"),
                                     QStringLiteral("image/png"), QByteArrayLiteral("\x89PNG map"))};
  auto done = std::make_shared<bool>(false);
  (void)forward(list, {"102", "101"}, done);
  // No wait is needed: a QCoro task starts running when it is called, so the flow has already got
  // this far.
  EXPECT_TRUE(log.contains(QStringLiteral("calling _forwardSelectedMessages")));
  // The page may not exist yet, so forwardPage() is tested for null before it is asked whether it
  // is loading.
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  ForwardToScreen* page = forwardPage();
  EXPECT_EQ(titlesOf(page), (QStringList{"Weekend Trip", "Rahul Verma", "Priya Nair"}));
  tapChat(page, QStringLiteral("Rahul Verma"));
  tapChat(page, QStringLiteral("Weekend Trip"));
  page->messageField()->setText(QStringLiteral("Saturday"));
  page->sendButton()->click();
  ASSERT_TRUE(waitUntil([&] { return *done; }));

  EXPECT_EQ(navigator->topPage(), conversation);
  const std::vector<fake::RecordedRequest> sent = forwardRequests();
  const QString file = *list[1]->filePath;
  // The copies go chat by chat, the group first as in the list: the text, the fetch of the
  // picture, its upload, then the same three for Rahul. Within a chat they follow the message
  // list, although the selection was given as 102, 101.
  ASSERT_EQ(pathsOf(sent), (QStringList{"/api/message/send-text", file, "/api/message/send-file",
                                        "/api/message/send-text", file, "/api/message/send-file"}));
  // The caption joins the text after a blank line: "Venue changed", two line breaks, "Saturday".
  // In this raw string \n is the JSON escape, not a line break. The bytes are compared, so the
  // order of the keys counts too: a group's id comes before the empty receiverId.
  EXPECT_EQ(sent[0].body, QByteArray(R"({"messageText":"Venue changed\n\nSaturday","chatType":"GROUP","groupId":")") +
                              group.toUtf8() + QByteArray(R"(","receiverId":""})"));
  // For a person the two ids change places: receiverId comes first and groupId is the empty one.
  EXPECT_EQ(sent[3].body, QByteArray(R"({"messageText":"Venue changed\n\nSaturday","chatType":"USER","receiverId":")") +
                              rahul.toUtf8() + QByteArray(R"(","groupId":""})"));
  // Requests 2 and 5 are the two uploads. A picture has no text to join, so the caption travels
  // alone as its MessageText.
  EXPECT_EQ(fake::MultipartForm::read(sent[2]).field(QStringLiteral("MessageType")), QStringLiteral("image"));
  EXPECT_EQ(fake::MultipartForm::read(sent[5]).field(QStringLiteral("MessageText")), QStringLiteral("Saturday"));
  // The copies arrived where they were sent.
  const fake::Conversation* inGroup = state().messages.findGroup(group);
  ASSERT_NE(inGroup, nullptr);
  // The picture was sent last, so the newest message bears the bare caption and not the joined
  // text.
  EXPECT_EQ(inGroup->newest()->text, QStringLiteral("Saturday"));
  EXPECT_EQ(notices, (std::vector<Notice>{{QStringLiteral("✓ Forwarded to 2 chat(s)"), NoticeKind::Success}}));
  // One reload, one call and one clearing for the whole run, not one for each of the four copies.
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(messageSentCalls, 1);
  EXPECT_EQ(selectionClears, 1);
}

TEST_F(ForwardJourney, APersonAndAGroupWithTheSameIdAreTwoChats) {
  const auto entry = [](const QString& id, const char* type, const char* title) {
    return QJsonObject{{"chatId", id}, {"chatType", type}, {"title", title}};
  };
  // Two ids, each used once for a person and once for a group. The open chat is the person behind
  // openChat, so three of the four entries remain.
  const QJsonArray chats{entry(group, "GROUP", "Weekend Trip"), entry(group, "USER", "Trip Namesake"),
                         entry(openChat, "USER", "Meera Iyer"), entry(openChat, "GROUP", "Meera Fans")};
  // The fault is used here only to choose the answer: status 200 with a well-formed list, which
  // the page loads as usual.
  backend().injectFault(
      QStringLiteral("/api/home/chats"),
      fake::Fault::answer(
          200, QJsonDocument(QJsonObject{{"success", true}, {"data", chats}}).toJson(QJsonDocument::Compact)));
  auto done = std::make_shared<bool>(false);
  (void)forward({textMessage(121, QStringLiteral("Meet at nine"))}, {"121"}, done);
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  ForwardToScreen* page = forwardPage();
  // Only the open person's chat is left out, not the group that shares its id.
  EXPECT_EQ(titlesOf(page), (QStringList{"Weekend Trip", "Trip Namesake", "Meera Fans"}));

  // Choosing, un-choosing and the check mark's change touch one chat, not its namesake.
  const ForwardChatListModel* rows = page->chats();
  tapChat(page, QStringLiteral("Trip Namesake"));
  tapChat(page, QStringLiteral("Weekend Trip"));
  // The strip follows the list, so Weekend Trip is at 0 and Trip Namesake at 1, although they were
  // tapped the other way round. This badge therefore lets the person go and keeps the group.
  tapBadge(page, 1);
  EXPECT_EQ(stripTitles(page), (QStringList{"Weekend"}));
  EXPECT_TRUE(rows->isChosen(0));
  EXPECT_FALSE(rows->isChosen(1));
  // Row 1 is set first and row 0 after it: if progress were kept by id alone, the second call
  // would turn the first row's 0.25 into 0.5.
  page->chats()->setCheckProgress(1, 0.25);
  page->chats()->setCheckProgress(0, 0.5);
  EXPECT_EQ(rows->index(1).data(ForwardChatListModel::CheckProgressRole).toDouble(), 0.25);
  // The id alone would match row 0 as well; the type leads to row 1.
  EXPECT_EQ(rows->rowOf({ChatType::USER, group}), 1);

  page->sendButton()->click();
  ASSERT_TRUE(waitUntil([&] { return *done; }));
  const std::vector<fake::RecordedRequest> sent = forwardRequests();
  ASSERT_EQ(sent.size(), 1u) << "one copy, to the chosen chat only";
  // With no caption the text goes out bare, without the blank line that would otherwise come
  // before one.
  EXPECT_EQ(sent[0].body, QByteArray(R"({"messageText":"Meet at nine","chatType":"GROUP","groupId":")") +
                              group.toUtf8() + QByteArray(R"(","receiverId":""})"));
  EXPECT_EQ(notices, (std::vector<Notice>{{QStringLiteral("✓ Forwarded to 1 chat(s)"), NoticeKind::Success}}));
}

TEST_F(ForwardJourney, GoingBackSendsNothingAndKeepsTheSelection) {
  auto done = std::make_shared<bool>(false);
  (void)forward({textMessage(111, QStringLiteral("hi"))}, {"111"}, done);
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  tapChat(forwardPage(), QStringLiteral("Priya Nair"));
  QTest::keyClick(forwardPage(), Qt::Key_Escape);
  // Escape ends the whole flow and not just the page: the flow gets no targets and returns, so
  // `done` still turns true.
  ASSERT_TRUE(waitUntil([&] { return *done; }));
  EXPECT_EQ(navigator->topPage(), conversation);
  EXPECT_TRUE(forwardRequests().empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(selectionClears, 0);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(messageSentCalls, 0);
}

TEST_F(ForwardJourney, TheListAsItStandsWhenTheTargetsAreKnownIsForwarded) {
  auto done = std::make_shared<bool>(false);
  (void)forward({textMessage(131, QStringLiteral("first draft"))}, {"131"}, done);
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  // A reload while the page is open brings the message's edited text.
  messages = {textMessage(131, QStringLiteral("final text"))};
  tapChat(forwardPage(), QStringLiteral("Priya Nair"));
  forwardPage()->sendButton()->click();
  ASSERT_TRUE(waitUntil([&] { return *done; }));
  const std::vector<fake::RecordedRequest> sent = sentTo(QStringLiteral("/api/message/send-text"));
  ASSERT_EQ(sent.size(), 1u);
  // The flow reads the fixture's list after the page has closed. A copy taken at the start would
  // have sent "first draft". The id stays 131, so the selection still finds the message.
  EXPECT_EQ(sent[0].jsonBody().value(QStringLiteral("messageText")).toString(), QStringLiteral("final text"));
}

TEST_F(ForwardJourney, ASelectionEmptiedWhileThePageIsOpenSendsNothing) {
  auto done = std::make_shared<bool>(false);
  (void)forward({textMessage(141, QStringLiteral("hi"))}, {"141"}, done);
  ASSERT_TRUE(waitUntil([this] { return forwardPage() && !forwardPage()->isLoading(); }));
  // Emptied only after the flow has passed its first look at the selection. A target is still
  // chosen and sent back, but there is nothing left to copy, so no report is shown either.
  selected.clear();
  tapChat(forwardPage(), QStringLiteral("Priya Nair"));
  forwardPage()->sendButton()->click();
  ASSERT_TRUE(waitUntil([&] { return *done; }));
  EXPECT_TRUE(forwardRequests().empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(selectionClears, 0);
}

TEST_F(ForwardJourney, NothingSelectedOpensNothing) {
  auto done = std::make_shared<bool>(false);
  (void)forward({textMessage(121, QStringLiteral("hi"))}, {}, done);
  ASSERT_TRUE(waitUntil([&] { return *done; }));
  EXPECT_EQ(navigator->topPage(), conversation);
  // The chat list was never asked for, so the flow ended before a page began to load.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/home/chats")).empty());
}

}  // namespace
