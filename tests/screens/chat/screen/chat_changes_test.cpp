// Reply, edit and delete (one, several, all), with what the service's
// refusals and failures leave on screen.
#include "chat_screen_fixture.h"

#include "chat/edit_message_dialog.h"
#include "support/async.h"

namespace {

// Opens a conversation of six messages and gives the tests their ids by position. Edits and
// deletes act on the user's own messages (ids[1], ids[3], ids[5]), replies on ids[2], which is the
// partner's.
class ChatChanges : public ChatScreenTest {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    ids = seed(6);  // the partner's at even positions, the user's at odd ones
    screen = openLoaded();
    // Drops whatever the opening brought up, so the tests can compare the whole list of notices
    // with what they caused themselves.
    notices.clear();
  }
  EditMessageDialog* editDialog() const {
    // Only a visible dialog counts, since one that was closed may still be a child of the
    // navigator. Null means that no edit dialog is open.
    for (EditMessageDialog* dialog : navigator->findChildren<EditMessageDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  // Edits the way a user does, through the dialog, and returns right after the click; the caller
  // waits for the outcome. A failed ASSERT in here ends only this helper, not the test that called
  // it.
  void edit(qint64 id, const QString& text) {
    screen->startEditingMessage(id);
    ASSERT_TRUE(waitUntil([this] { return editDialog() != nullptr; }));
    editDialog()->field()->setText(text);
    QTest::mouseClick(editDialog()->updateButton(), Qt::LeftButton);
  }
  // Deletes the message in the service's own data, then reloads so that the screen learns of it.
  // This adds one full load to the count.
  void markDeleted(qint64 id) {
    state().messages.editable(id)->deleted = true;
    startDetached(screen->loadMessages(), "reload");
    finishLoad(screen);
  }

  QList<qint64> ids;
  ChatDetailScreen* screen = nullptr;
};

TEST_F(ChatChanges, AReplyCarriesItsTargetShowsTheQuoteAtOnceAndEndsWithTheSend) {
  screen->startReplying(ids[2]);
  ChatInputWidget* input = screen->findChild<ChatInputWidget*>();
  EXPECT_TRUE(input->replyBar()->isVisible());
  EXPECT_EQ(input->replyName()->text(), QStringLiteral("Meera Iyer"));
  EXPECT_EQ(input->replyText()->toolTip(), QStringLiteral("Message 3"));
  typeText(screen, "Agreed");
  pressEnter(screen);
  deliver();
  // Checked before finishLoad, so the quote has to be on the message without waiting for the
  // reload.
  EXPECT_EQ(screen->messages().back()->replyToMessageId, ids[2]);
  EXPECT_EQ(screen->messages().back()->replyToMessageText, QStringLiteral("Message 3"));
  finishLoad(screen);
  // The body is compared byte for byte, which fixes the order of the members, the empty groupId of
  // a private chat and a reply id sent as a number, not as a string.
  EXPECT_EQ(bodiesTo("/api/message/send-text").front(), R"({"messageText":"Agreed","chatType":"USER","receiverId":")" +
                                                            partner.toUtf8() + R"(","groupId":"","replyToMessageId":)" +
                                                            QByteArray::number(ids[2]) + "}");
  EXPECT_EQ(screen->replyingTo(), nullptr);
  EXPECT_FALSE(input->replyBar()->isVisible());
}

TEST_F(ChatChanges, AFailedReplyKeepsItsTargetAndText) {
  backend().injectFault("/api/message/send-text", fake::Fault::answer(500));
  screen->startReplying(ids[2]);
  typeText(screen, "Agreed");
  pressEnter(screen);
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  // ASSERT rather than EXPECT, because the next line goes through this pointer.
  ASSERT_NE(screen->replyingTo(), nullptr);
  EXPECT_EQ(screen->replyingTo()->messageId, ids[2]);
  EXPECT_EQ(composeText(screen), QStringLiteral("Agreed"));
}

TEST_F(ChatChanges, ADeletedMessageTakesNoReplyAndNoEdit) {
  markDeleted(ids[1]);
  screen->startReplying(ids[1]);
  screen->startEditingMessage(ids[1]);
  // An id that is not in the list. It gives a failure, where a deleted message gives a warning,
  // and neither leaves an edit open.
  screen->startEditingMessage(999'999);
  EXPECT_EQ(notices, (QList<Notice>{warning("Cannot reply to deleted message"), warning("Cannot edit deleted message"),
                                    failure("Failed to edit message")}));
  EXPECT_EQ(screen->replyingTo(), nullptr);
  EXPECT_FALSE(screen->editingMessageId());
}

TEST_F(ChatChanges, AnAcceptedEditSendsTheTextAndReloads) {
  // The spaces around the text are there to be trimmed: neither the body sent nor the text shown
  // has them.
  edit(ids[1], "  Message two, edited ");
  finishLoad(screen);
  const std::vector<fake::RecordedRequest> sent = sentTo("/api/message/update-groupmessage/" + QString::number(ids[1]));
  ASSERT_EQ(sent.size(), 1u);
  // The service takes a bare JSON string here, quotes included, not an object with a member for
  // the text.
  EXPECT_EQ(sent.front().body, QByteArray(R"("Message two, edited")"));
  EXPECT_EQ(notices, (QList<Notice>{success("Message updated ✓")}));
  EXPECT_EQ(shown(screen, ids[1])->messageText(), QStringLiteral("Message two, edited"));
  EXPECT_TRUE(shown(screen, ids[1])->isModified.value_or(false));
  EXPECT_FALSE(screen->editingMessageId());
}

TEST_F(ChatChanges, ARefusedEditPutsBackTheTextAndMarkTheServiceKept) {
  // A refusal comes as a 200 with a false "success" and carries its own message, which is shown to
  // the user as it is. The old text returns without a reload, unlike after the 500 in
  // AnEditThatFailsReloadsAndSaysSo.
  backend().injectFault("/api/message/update-groupmessage/*",
                        fake::Fault::answer(200, R"({"success":false,"message":"Editing is closed"})"));
  edit(ids[1], "Never mind");
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  deliver();
  EXPECT_EQ(notices, (QList<Notice>{failure("Editing is closed")}));
  const MessagePtr message = shown(screen, ids[1]);
  EXPECT_EQ(message->messageText(), QStringLiteral("Message 2"));
  EXPECT_FALSE(message->isModified.value_or(false));
  EXPECT_EQ(fullLoadsSent(), 1);  // no reload
  // What the user typed waits in the open edit for another try.
  EXPECT_EQ(screen->editingMessageId(), ids[1]);
  // The text waits both in the screen's edit text and in the compose field, so the two must stay
  // in step.
  EXPECT_EQ(screen->editText()->toPlainText(), QStringLiteral("Never mind"));
  EXPECT_EQ(screen->view()->input()->field()->toPlainText(), QStringLiteral("Never mind"));
}

TEST_F(ChatChanges, AnEditThatFailsReloadsAndSaysSo) {
  backend().injectFault("/api/message/update-groupmessage/*", fake::Fault::answer(500));
  edit(ids[1], "Lost");
  // A 500 brings a reload, and the old text comes back with it. As after a refusal, the edit stays
  // open with what was typed.
  finishLoad(screen);
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices, (QList<Notice>{failure("Error updating message")}));
  EXPECT_EQ(shown(screen, ids[1])->messageText(), QStringLiteral("Message 2"));
  EXPECT_EQ(screen->editingMessageId(), ids[1]);
  EXPECT_EQ(screen->editText()->toPlainText(), QStringLiteral("Lost"));
}

TEST_F(ChatChanges, CancelInTheEditDialogEndsTheEdit) {
  screen->startEditingMessage(ids[1]);
  ASSERT_TRUE(waitUntil([this] { return editDialog() != nullptr; }));
  EXPECT_EQ(editDialog()->field()->text(), QStringLiteral("Message 2"));
  EXPECT_EQ(screen->editingMessageId(), ids[1]);
  QTest::mouseClick(editDialog()->cancelButton(), Qt::LeftButton);
  // The click does not end the edit at once, so the test waits for the id to clear before it looks
  // at the text and the requests.
  ASSERT_TRUE(waitUntil([this] { return !screen->editingMessageId(); }));
  EXPECT_TRUE(screen->editText()->toPlainText().isEmpty());
  EXPECT_TRUE(sentTo("/api/message/update-groupmessage/" + QString::number(ids[1])).empty());
}

TEST_F(ChatChanges, DeletingOneMarksItAtOnceAndKeepsTheMark) {
  screen->confirmAndDeleteMessage(ids[3]);
  QString question;
  answerConfirmation(true, &question);
  EXPECT_TRUE(question.contains(QStringLiteral("This message will be permanently deleted.")));
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  deliver();
  EXPECT_EQ(notices, (QList<Notice>{success("Message deleted")}));
  EXPECT_TRUE(shown(screen, ids[3])->isDeleted.value_or(false));
  // The id travels in the query, not in the body.
  EXPECT_EQ(sentTo("/api/message/deleteusermessage").front().query,
            QStringLiteral("messageid=") + QString::number(ids[3]));
  // The one full load is the opening one: an accepted delete marks the message in place and does
  // not reload.
  EXPECT_EQ(fullLoadsSent(), 1);
}

// One answer to the delete request and the notice it must lead to. The name becomes part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct DeleteOutcome {
  const char* name;
  fake::Fault fault;
  const char* notice;
};

class ChatDeleteFailures : public ChatChanges, public ::testing::WithParamInterface<DeleteOutcome> {};

TEST_P(ChatDeleteFailures, ReloadTheServicesStateAndSaySo) {
  backend().injectFault("/api/message/deleteusermessage", GetParam().fault);
  screen->confirmAndDeleteMessage(ids[3]);
  answerConfirmation(true);
  // Each of these outcomes brings a reload, whereas an accepted delete leaves the number of full
  // loads as it was.
  finishLoad(screen);
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices, (QList<Notice>{failure(QString::fromUtf8(GetParam().notice))}));
  // The list shows what the service holds, whatever the answer said.
  EXPECT_EQ(shown(screen, ids[3])->isDeleted.value_or(false), state().messages.editable(ids[3])->deleted);
}

// Only a true "status" counts as deleted here; a true "success" without it is still a refusal. A
// refusal shows its own message, or "Delete failed" when it has none, and an answer that cannot be
// used gives one fixed text. The dropped connection is set to always, so a repeated request would
// fail too.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ChatDeleteFailures,
    ::testing::Values(
        DeleteOutcome{"status_false", fake::Fault::answer(200, R"({"status":false,"message":"Too late"})"), "Too late"},
        DeleteOutcome{"success_without_status", fake::Fault::answer(200, R"({"success":true,"message":"Hm"})"), "Hm"},
        DeleteOutcome{"no_message", fake::Fault::answer(200, R"({"status":false})"), "Delete failed"},
        DeleteOutcome{"server_error", fake::Fault::answer(500), "Error deleting message"},
        DeleteOutcome{"dropped", fake::Fault::dropConnection().always(), "Error deleting message"},
        DeleteOutcome{"malformed", fake::Fault::malformedJson(), "Error deleting message"},
        DeleteOutcome{"not_a_map", fake::Fault::answer(200, R"([1,2])"), "Error deleting message"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChatChanges, CancellingTheDeleteQuestionDeletesNothing) {
  screen->confirmAndDeleteMessage(ids[3]);
  answerConfirmation(false);
  // Gives a request that was wrongly sent the chance to go out before the test looks for one.
  deliver();
  EXPECT_TRUE(sentTo("/api/message/deleteusermessage").empty());
  EXPECT_FALSE(shown(screen, ids[3])->isDeleted.value_or(false));
}

TEST_F(ChatChanges, DeletingSeveralCountsWhatWasReallyDeleted) {
  // The order of selection matters: the messages are deleted one after another in that order, so
  // the refusal set up below falls on ids[1].
  for (qint64 id : {ids[1], ids[5], ids[3]}) longPress(screen, id);
  EXPECT_EQ(screen->selectedMessageIds().size(), 3);
  // One of them is deleted meanwhile.
  ChatStreamService::instance().deleteMessage(ids[5]);
  deliver();
  // The first delete is refused; the other goes through.
  backend().injectFault("/api/message/deleteusermessage", fake::Fault::answer(200, R"({"status":false})"));
  screen->deleteMultipleMessages();
  QString question;
  answerConfirmation(true, &question);
  EXPECT_TRUE(question.contains(QStringLiteral("Delete 2 selected message(s)?"))) << question.toStdString();
  // There are two loads to bring to an end: the refused delete reloads on its own, and the whole
  // run reloads once more when it is done.
  finishLoad(screen);  // after the refused one
  finishLoad(screen);  // after all of them
  ASSERT_TRUE(waitUntil([this] { return notices.size() == 3; }));
  // Each message has its own notice and a summary closes the list. The question speaks of 2, not
  // 3, because ids[5] was already deleted when it was asked.
  EXPECT_EQ(notices, (QList<Notice>{failure("Delete failed"), success("Message deleted"),
                                    warning("1 message(s) deleted, 1 failed")}));
  const std::vector<fake::RecordedRequest> deletes = sentTo("/api/message/deleteusermessage");
  ASSERT_EQ(deletes.size(), 2u);
  EXPECT_EQ(deletes[0].queryValue("messageid"), QString::number(ids[1]));
  EXPECT_EQ(deletes[1].queryValue("messageid"), QString::number(ids[3]));
  // The selection is cleared although one delete failed.
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
}

TEST_F(ChatChanges, DeletingSeveralThatAllGoThroughSaysHowMany) {
  for (qint64 id : {ids[1], ids[3]}) longPress(screen, id);
  screen->deleteMultipleMessages();
  answerConfirmation(true);
  // One load is enough here: with no refusal, only the reload at the end of the run takes place.
  finishLoad(screen);
  // Two notices for the two messages and one for the summary, which comes last.
  ASSERT_TRUE(waitUntil([this] { return notices.size() == 3; }));
  EXPECT_EQ(notices.back(), success("2 message(s) deleted"));
}

TEST_F(ChatChanges, SelectedMessagesAllDeletedAlreadyAreSaidSo) {
  markDeleted(ids[1]);
  notices.clear();
  screen->toggleMessageSelection(ids[1]);
  screen->deleteMultipleMessages();
  // Compared without any wait or answer: when nothing is left to delete, the warning comes
  // straight away and no question is asked.
  EXPECT_EQ(notices, (QList<Notice>{warning("Selected messages are already deleted")}));
  // The selection stays as it was, unlike after a run that did delete something.
  EXPECT_EQ(screen->selectedMessageIds(), QStringList{QString::number(ids[1])});
}

TEST_F(ChatChanges, DeletingAllAsksThenClearsTheConversation) {
  // Started detached because the call waits for the answer to its question, which the test can
  // only give after this line returns.
  startDetached(screen->deleteAllMessages(partner), "delete all");
  QString question;
  answerConfirmation(true, &question);
  EXPECT_TRUE(question.contains(QStringLiteral("Delete all messages in this chat? This action cannot be undone.")));
  finishLoad(screen);
  EXPECT_EQ(notices, (QList<Notice>{success("All messages deleted successfully")}));
  EXPECT_EQ(sentTo("/api/message/deleteallusermessage").front().query, QStringLiteral("userIdReceiver=") + partner);
  EXPECT_EQ(screen->view()->area(), ChatDetailView::Area::Empty);
}

TEST_F(ChatChanges, DeletingAllWithATokenFailureRenewsAndAsksAgain) {
  // The answer is a 200, so only the words in its message tell that the token failed. The fault
  // applies to one request; the second one reaches the service itself.
  backend().injectFault("/api/message/deleteallusermessage",
                        fake::Fault::answer(200, R"({"status":false,"message":"TOKEN has expired"})"));
  startDetached(screen->deleteAllMessages(partner), "delete all");
  answerConfirmation(true);
  // After the renewal the question comes again.
  answerConfirmation(true);
  finishLoad(screen);
  EXPECT_EQ(sentTo("/api/message/deleteallusermessage").size(), 2u);
  EXPECT_EQ(notices.back(), success("All messages deleted successfully"));
}

TEST_F(ChatChanges, DeletingAllWithATokenFailureThatCannotBeRenewedSignsOut) {
  // Signing out goes to this route, so it has to exist; an empty widget is enough for the route
  // name to be checked.
  navigator->addRoute(QStringLiteral("/login"), [](const QVariantMap&) { return new QWidget; });
  backend().injectFault("/api/message/deleteallusermessage",
                        fake::Fault::answer(200, R"({"status":false,"message":"Unauthorized"})"));
  // The renewal is refused every time, so trying it again cannot rescue the session.
  backend().injectFault("/api/auth/refresh-token", fake::Fault::answer(401).always());
  startDetached(screen->deleteAllMessages(partner), "delete all");
  answerConfirmation(true);
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == QLatin1String("/login"); }));
  // The login page is alone on the stack, so there is no way back into the conversation.
  EXPECT_EQ(navigator->depth(), 1);
  EXPECT_FALSE(store->getString(QStringLiteral("accessToken")).has_value());
}

TEST_F(ChatChanges, DeletingAllTellsAMissingConversationFromOtherFailures) {
  // The status is 200 again and the 404 stands only in the message. That text gives a warning in
  // fixed words, while another refusal, as below, is shown in its own words.
  backend().injectFault("/api/message/deleteallusermessage",
                        fake::Fault::answer(200, R"({"status":false,"message":"404 nothing here"})"));
  startDetached(screen->deleteAllMessages(partner), "delete all");
  answerConfirmation(true);
  ASSERT_TRUE(waitUntil([this] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices, (QList<Notice>{warning("Messages already deleted")}));
  backend().injectFault("/api/message/deleteallusermessage",
                        fake::Fault::answer(200, R"({"status":false,"message":"Not today"})"));
  startDetached(screen->deleteAllMessages(partner), "delete all");
  answerConfirmation(true);
  ASSERT_TRUE(waitUntil([this] { return notices.size() == 2; }));
  EXPECT_EQ(notices.back(), failure("Not today"));
  // Neither answer cleared the list: all six messages are still shown.
  EXPECT_EQ(screen->messages().size(), 6);
}

TEST_F(ChatChanges, DeletingAllNeedsMessagesAndATarget) {
  startDetached(screen->deleteAllMessages(QString()), "delete all");
  // The notice is there as soon as startDetached returns, so the target is checked before the
  // question is put and no dialog is left open.
  EXPECT_EQ(notices, (QList<Notice>{failure("Invalid target")}));
  EXPECT_FALSE(navigator->isDialogOnTop());
}

}  // namespace
