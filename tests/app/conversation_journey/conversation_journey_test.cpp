// The long chat with Priya from the demo data, as its reader uses it: opened
// through the real start-up, paged back to its first message, and written in:
// a message sent, replied to, edited and deleted, three deleted together,
// everything deleted; and what a failed send, a refused edit and a failed
// delete leave on screen.
#include <QTextDocument>

#include "conversation_journey_fixture.h"

#include <QLabel>

#include "chat/edit_message_dialog.h"

namespace {

const QString kSend = QStringLiteral("/api/message/send-text");
const QString kDelete = QStringLiteral("/api/message/deleteusermessage");

QString updatePath(qint64 id) { return QStringLiteral("/api/message/update-groupmessage/") + QString::number(id); }

// The body of a text to Priya, keys in the order the service is sent them.
QByteArray textTo(const QString& partner, const QString& text, std::optional<qint64> replyTo = std::nullopt) {
  QByteArray body = R"({"messageText":")" + text.toUtf8() + R"(","chatType":"USER","receiverId":")" + partner.toUtf8() +
                    R"(","groupId":"")";
  if (replyTo) body += R"(,"replyToMessageId":)" + QByteArray::number(*replyTo);
  return body + '}';
}

// The record of `id` in a list the hub handed out.
MessagePtr inList(const MessageList& list, qint64 id) {
  for (const MessagePtr& message : list)
    if (message->messageId == id) return message;
  return nullptr;
}

// The list the hub handed out last.
MessageList lastList(const QList<MessageList>& lists) { return lists.isEmpty() ? MessageList() : lists.last(); }

}  // namespace

TEST_F(ConversationJourney, TheLongChatOpensOnItsNewestPageAndPagesBackToItsFirstMessage) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(appRoutes(), (QStringList{"/home", "/user_chat"}));
  const std::vector<fake::Message> all = longChat().page(100000, 0);
  ASSERT_EQ(all.size(), 1200u);
  ASSERT_EQ(screen->messages().size(), 200);
  EXPECT_EQ(*screen->messages().back()->messageId, all.back().id);
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::List);

  // Home on the scroll bar goes to the top; each arrival of an older page moves
  // the top away again, so the reader presses it until the beginning shows.
  QScrollBar* bar = list(screen)->verticalScrollBar();
  QList<qint64> anchors;
  for (int page = 0; page < 8 && screen->hasMoreMessages(); ++page) {
    const qsizetype before = screen->messages().size();
    anchors.append(*screen->messages().front()->messageId);
    QTest::keyClick(bar, Qt::Key_Home);
    ASSERT_TRUE(waitUntil([&] { return screen->messages().size() > before || !screen->hasMoreMessages(); }))
        << "no older page after " << before << " messages";
    // Until the list has laid the page out above the rows in sight, the bar
    // stands at the top already and Home would move nothing.
    ASSERT_TRUE(waitUntil(
        [&] { return !screen->isLoadingMore() && (bar->value() > bar->minimum() || !screen->hasMoreMessages()); }));
  }
  EXPECT_FALSE(screen->hasMoreMessages());
  ASSERT_EQ(screen->messages().size(), 1200);
  EXPECT_EQ(*screen->messages().front()->messageId, all.front().id);
  EXPECT_EQ(screen->listModel()->rowCount(), 1200);

  // Every older page is anchored on the oldest message shown; the fifth one
  // is full, so one more is asked for, and its empty answer ends the paging.
  QStringList befores;
  for (const fake::RecordedRequest& request : sentTo(QStringLiteral("/api/chat/messages/") + priya))
    if (!request.queryValue(QStringLiteral("beforeMessageId")).isNull()) {
      EXPECT_EQ(request.queryValue(QStringLiteral("limit")), QStringLiteral("200"));
      befores.append(request.queryValue(QStringLiteral("beforeMessageId")));
    }
  ASSERT_EQ(anchors.size(), 6);
  EXPECT_EQ(anchors.last(), all.front().id);
  QStringList expected;
  for (const qint64 anchor : anchors) expected.append(QString::number(anchor));
  EXPECT_EQ(befores, expected);
  EXPECT_EQ(fullLoadsSent(), 1);
}

TEST_F(ConversationJourney, AMessageIsSentRepliedToEditedAndDeleted) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);

  // Sent: the local copy goes to the hub at once, the service's record replaces it.
  forgetLists();
  typeAndSend(screen, QStringLiteral("On my way"));
  EXPECT_EQ(composeText(screen), QString());
  ASSERT_FALSE(lists.isEmpty());
  EXPECT_EQ(lists.first().size(), 201);
  EXPECT_EQ(lists.first().back()->messageText(), QStringLiteral("On my way"));
  EXPECT_EQ(lists.first().back()->messageId, clock.now().toMSecsSinceEpoch());
  finishLoad(screen);
  EXPECT_EQ(bodiesTo(kSend), QList<QByteArray>{textTo(priya, "On my way")});
  EXPECT_EQ(notices, QList<Notice>{success("Message sent ✓")});
  const qint64 sent = *screen->messages().back()->messageId;
  EXPECT_EQ(sent, longChat().newest()->id);
  EXPECT_EQ(textOfMessage(screen, sent), QStringLiteral("On my way"));

  // Replied to: Priya's newest text, chosen with a long press and the bar's Reply.
  const QList<qint64> hers = newestTexts(screen, priya, 1);
  ASSERT_EQ(hers.size(), 1);
  longPress(screen, hers.front());
  EXPECT_EQ(screen->selectedMessageIds(), QStringList{QString::number(hers.front())});
  click(screen->view()->appBar()->replyButton());
  ASSERT_NE(screen->replyingTo(), nullptr);
  EXPECT_TRUE(screen->view()->input()->replyBar()->isVisible());
  EXPECT_EQ(screen->view()->input()->replyName()->text(), QStringLiteral("Priya Patel"));
  notices.clear();
  typeAndSend(screen, QStringLiteral("Yes, that one"));
  finishLoad(screen);
  EXPECT_EQ(bodiesTo(kSend).last(), textTo(priya, "Yes, that one", hers.front()));
  EXPECT_EQ(notices, QList<Notice>{success("Message sent ✓")});
  EXPECT_EQ(screen->replyingTo(), nullptr);
  EXPECT_FALSE(screen->view()->input()->replyBar()->isVisible());
  const qint64 reply = *screen->messages().back()->messageId;
  EXPECT_EQ(screen->messages().back()->replyToMessageId, hers.front());

  // Edited: the first one, through the bar's menu and the edit question.
  longPress(screen, sent);
  notices.clear();
  screen->view()->appBar()->choose(QStringLiteral("edit"));
  EditMessageDialog* dialog = awaitDialog<EditMessageDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->field()->text(), QStringLiteral("On my way"));
  dialog->field()->setFocus();
  QTest::keyClick(dialog->field(), Qt::Key_End);
  QTest::keyClicks(dialog->field(), QStringLiteral(", ten minutes"));
  forgetLists();
  click(dialog->updateButton());
  ASSERT_TRUE(waitUntil([&] { return !sentTo(updatePath(sent)).empty(); }));
  ASSERT_FALSE(lists.isEmpty());
  const MessagePtr shownEdited = inList(lists.first(), sent);
  ASSERT_NE(shownEdited, nullptr);
  EXPECT_EQ(shownEdited->messageText(), QStringLiteral("On my way, ten minutes")) << "shown before the answer";
  EXPECT_EQ(shownEdited->isModified, true);
  finishLoad(screen);
  EXPECT_EQ(bodiesTo(updatePath(sent)), QList<QByteArray>{R"("On my way, ten minutes")"});
  EXPECT_EQ(notices, QList<Notice>{success("Message updated ✓")});
  EXPECT_EQ(textOfMessage(screen, sent), QStringLiteral("On my way, ten minutes"));
  EXPECT_EQ(find(screen, sent)->isModified, true);
  EXPECT_EQ(screen->editingMessageId(), std::nullopt);

  // Deleted: the reply, chosen alone and deleted from the bar's menu.
  longPress(screen, reply);
  notices.clear();
  forgetLists();
  screen->view()->appBar()->choose(QStringLiteral("delete"));
  confirm(QStringLiteral("Delete"));
  ASSERT_TRUE(waitUntil([&] { return !sentTo(kDelete).empty(); }));
  finishLoad(screen);
  EXPECT_EQ(queriesTo(kDelete), QStringList{QStringLiteral("messageid=") + QString::number(reply)});
  ASSERT_FALSE(lists.isEmpty());
  ASSERT_NE(inList(lists.first(), reply), nullptr);
  EXPECT_EQ(inList(lists.first(), reply)->isDeleted, true) << "the hub marks it before the service answers";
  EXPECT_EQ(notices, (QList<Notice>{success("Message deleted"), success("1 message(s) deleted")}));
  EXPECT_EQ(find(screen, reply)->isDeleted, true);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
}

TEST_F(ConversationJourney, ThreeSelectedAreDeletedTogetherThenEverything) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const QList<qint64> three = newestTexts(screen, me, 3);
  ASSERT_EQ(three.size(), 3);
  select(screen, three);
  EXPECT_EQ(screen->selectedMessageIds().size(), 3);
  EXPECT_FALSE(screen->view()->input()->isVisible());
  screen->view()->appBar()->choose(QStringLiteral("delete"));
  confirm(QStringLiteral("Delete"));
  ASSERT_TRUE(waitUntil([&] { return sentTo(kDelete).size() == 3u; }));
  finishLoad(screen);
  QStringList asked;
  for (const qint64 id : three) asked.append(QStringLiteral("messageid=") + QString::number(id));
  EXPECT_EQ(queriesTo(kDelete), asked);
  EXPECT_EQ(notices.last(), success("3 message(s) deleted"));
  for (const qint64 id : three) EXPECT_EQ(find(screen, id)->isDeleted, true) << id;
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
  EXPECT_TRUE(screen->view()->input()->isVisible());

  notices.clear();
  screen->view()->appBar()->choose(QStringLiteral("delete_all"));
  confirm(QStringLiteral("Delete All"));
  ASSERT_TRUE(waitUntil([&] { return !sentTo(QStringLiteral("/api/message/deleteallusermessage")).empty(); }));
  finishLoad(screen);
  EXPECT_EQ(queriesTo(QStringLiteral("/api/message/deleteallusermessage")),
            QStringList{QStringLiteral("userIdReceiver=") + priya});
  EXPECT_EQ(notices, QList<Notice>{success("All messages deleted successfully")});
  EXPECT_TRUE(screen->messages().isEmpty());
  EXPECT_TRUE(lastList(lists).isEmpty());
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Empty);
  EXPECT_EQ(screen->view()->emptyText()->text(), QStringLiteral("No messages yet"));
}

TEST_F(ConversationJourney, AFailedSendARefusedEditAndAFailedDeleteLeaveWhatWasThere) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const MessageList before = screen->messages();

  // The send fails: the local copy leaves the hub and the text is back in the field.
  backend().injectFault(kSend, fake::Fault::answer(500));
  forgetLists();
  typeAndSend(screen, QStringLiteral("Lost in transit"));
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  settle();
  EXPECT_EQ(notices, QList<Notice>{failure("Failed to send message")});
  EXPECT_EQ(composeText(screen), QStringLiteral("Lost in transit"));
  ASSERT_GE(lists.size(), 2);
  EXPECT_EQ(lists.first().back()->messageText(), QStringLiteral("Lost in transit"));
  EXPECT_EQ(lastList(lists).size(), before.size());
  EXPECT_EQ(screen->messages().back()->messageId, before.back()->messageId);
  EXPECT_EQ(fullLoadsSent(), 1);

  // The edit is refused: the old text and mark come back.
  const qint64 mine = newestTexts(screen, me, 1).front();
  const QString oldText = textOfMessage(screen, mine);
  const std::optional<bool> oldMark = find(screen, mine)->isModified;
  backend().injectFault(updatePath(mine),
                        fake::Fault::answer(200, R"({"success":false,"message":"Too late to edit"})"));
  longPress(screen, mine);
  notices.clear();
  forgetLists();
  screen->view()->appBar()->choose(QStringLiteral("edit"));
  EditMessageDialog* dialog = awaitDialog<EditMessageDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  dialog->field()->setFocus();
  QTest::keyClicks(dialog->field(), QStringLiteral(" (changed)"));
  click(dialog->updateButton());
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  settle();
  EXPECT_EQ(notices, QList<Notice>{failure("Too late to edit")});
  EXPECT_EQ(bodiesTo(updatePath(mine)), QList<QByteArray>{"\"" + oldText.toUtf8() + " (changed)\""});
  ASSERT_GE(lists.size(), 2);
  ASSERT_NE(inList(lists.first(), mine), nullptr);
  EXPECT_EQ(inList(lists.first(), mine)->messageText(), oldText + " (changed)") << "shown while asked";
  EXPECT_EQ(textOfMessage(screen, mine), oldText);
  EXPECT_EQ(find(screen, mine)->isModified, oldMark);
  // The edit stays open with what was typed, for another try; here it is given up.
  EXPECT_EQ(screen->editingMessageId(), mine);
  EXPECT_EQ(screen->editText()->toPlainText(), oldText + " (changed)");
  click(screen->view()->input()->cancelEditButton());
  EXPECT_EQ(screen->editingMessageId(), std::nullopt);
  EXPECT_EQ(fullLoadsSent(), 1);

  // The delete fails: the list is read again and the message stands.
  backend().injectFault(kDelete, fake::Fault::answer(500));
  longPress(screen, mine);
  notices.clear();
  screen->view()->appBar()->choose(QStringLiteral("delete"));
  confirm(QStringLiteral("Delete"));
  ASSERT_TRUE(waitUntil([&] { return !sentTo(kDelete).empty(); }));
  finishLoad(screen);
  finishLoad(screen);
  EXPECT_EQ(notices.first(), failure("Error deleting message"));
  EXPECT_EQ(notices.last(), warning("0 message(s) deleted, 1 failed"));
  EXPECT_EQ(find(screen, mine)->isDeleted.value_or(false), false);
  EXPECT_EQ(textOfMessage(screen, mine), oldText);
  EXPECT_EQ(screen->messages().size(), before.size());
}
