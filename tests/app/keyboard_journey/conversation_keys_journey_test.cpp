// A conversation with the keyboard alone: signed in by keys, the long chat
// opened from the list, two messages typed and sent with Enter, a document's
// preview and the partner's profile closed with Esc, and the newest message
// selected with the menu key and edited from the bar's menu.
#include <QFile>
#include <QTemporaryDir>

#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/edit_message_dialog.h"
#include "keyboard_journey_fixture.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "profile/other_user_rules.h"
#include "profile/other_userdetail_screen.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/profile_sliver_scroll_view.h"

namespace {

// Carries one conversation through sending, previewing, viewing a profile and editing, with every
// step made by keys. After each send or edit the test waits twice, first for the request at the
// service and then for the history to be loaded again, because the later steps read the reloaded
// messages. The preview and the profile have to hand back the same screen, since its pointer is
// used to the end. The message edited last is the second one sent.
QString updatePathOf(qint64 id) { return QStringLiteral("/api/message/update-groupmessage/") + QString::number(id); }

class ConversationKeys : public KeyboardJourney {};

}  // namespace

TEST_F(ConversationKeys, TwoMessagesAreSentAPreviewAndAProfileClosedAndOneEditedByKeys) {
  ASSERT_NO_FATAL_FAILURE(signInByKeys({420, 860}));
  const QString priya = idOf(fake::kLongChatMobile);
  const QString history = QStringLiteral("/api/chat/messages/") + priya;
  ChatDetailScreen* screen = openFromTheList(QStringLiteral("Priya Patel"));
  ASSERT_NE(screen, nullptr) << "the chat did not open from the list";
  QPlainTextEdit* field = composeField(screen);
  // Nothing is tabbed to before typing, so the field has to have the focus from the moment the
  // chat opens.
  ASSERT_TRUE(field->hasFocus()) << "the focus is not in the compose field on opening";

  // Two messages, the second typed straight after the first went.
  type(QStringLiteral("On my way"));
  EXPECT_EQ(field->toPlainText(), QStringLiteral("On my way"));
  // The count is taken before the send, so reloaded() can tell the load this message causes from
  // those already made. Taken afterwards, it might include the very load being waited for.
  int loads = fullLoadsOf(history);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sentTexts().size() == 1; }));
  ASSERT_TRUE(reloaded(screen, history, loads));
  EXPECT_EQ(field->toPlainText(), QString());
  type(QStringLiteral("Ten minutes"));
  // Typed with no Tab or click in between, so the text arrives only if the field kept the focus
  // through the send and the reload.
  EXPECT_EQ(field->toPlainText(), QStringLiteral("Ten minutes")) << "the field gave up its focus after the send";
  loads = fullLoadsOf(history);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return sentTexts().size() == 2; }));
  ASSERT_TRUE(reloaded(screen, history, loads));
  EXPECT_EQ(sentTexts(), (QStringList{QStringLiteral("On my way"), QStringLiteral("Ten minutes")}));
  for (const fake::RecordedRequest& request : sentTo(QStringLiteral("/api/message/send-text")))
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("receiverId")).toString(), priya);
  // Enter in the compose field sent the message and opened nothing on top.
  EXPECT_EQ(appNavigator()->topPage(), screen);

  // A document's preview, opened from the attach button and its sheet, closed with Esc unsent.
  QTemporaryDir files;
  // The temporary directory lives until the test ends, so the file is there for as long as the
  // preview may read it.
  const QString document = files.filePath(QStringLiteral("itinerary.pdf"));
  {
    // The inner block closes the file, which flushes its contents to disk before the picker hands
    // out the path.
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 the itinerary");
  }
  // The fake picker answers with this path, so no native file dialog opens, which the test's keys
  // could not reach.
  fakes.filePicker->file = document;
  ASSERT_TRUE(tabTo(screen->view()->input()->attachButton()));
  press(Qt::Key_Space);
  AttachmentSheet* sheet = nullptr;
  // The sheet is sought under the navigator, and the pointer is assigned inside the condition.
  // Being visible is part of it, because a sheet that exists but is not shown cannot take the
  // focus.
  ASSERT_TRUE(waitUntil([&] { return (sheet = appNavigator()->findChild<AttachmentSheet*>()) && sheet->isVisible(); }));
  ASSERT_TRUE(tabTo(sheet->optionButton(AttachmentSource::Document)));
  press(Qt::Key_Space);
  auto* preview = pushed<FilePreviewWidget>();
  ASSERT_NE(preview, nullptr) << "no preview of the document";
  EXPECT_EQ(preview->fileName(), QStringLiteral("itinerary.pdf"));
  press(Qt::Key_Escape);
  // The dialog check rules out that Esc only raised a question over the conversation.
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == screen && !appNavigator()->isDialogOnTop(); }))
      << "Esc did not close the preview";
  EXPECT_TRUE(sentTo(QStringLiteral("/api/message/send-file")).empty());

  // The partner's profile, from the title of the bar, closed with Esc.
  ASSERT_TRUE(tabTo(screen->view()->appBar()->titleBlock()));
  press(Qt::Key_Return);
  auto* profile = pushed<OtherUserdetailScreen>();
  ASSERT_NE(profile, nullptr) << "Enter on the title opened no profile";
  EXPECT_EQ(profile->userId(), priya);
  ASSERT_TRUE(waitUntil([&] { return !profile->isProfileLoading(); }));
  // The title is held against the app's own naming rule, and the next line against a known name.
  // The first alone would also pass if rule and title were both wrong.
  EXPECT_EQ(profile->view()->header()->title(), other_user_rules::displayName(profile->userProfile()));
  EXPECT_TRUE(profile->view()->header()->title().startsWith(QStringLiteral("Priya")));
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == screen; })) << "Esc did not close the profile";

  // The newest message, mine, selected with the menu key and edited from the bar's menu.
  const qint64 newest = *screen->messages().back()->messageId;
  // Makes sure the last message is the one just sent. Editing another's text further down would
  // give a misleading failure.
  ASSERT_EQ(screen->messages().back()->messageText(), QStringLiteral("Ten minutes"));
  MessageListView* messages = screen->view()->list();
  ASSERT_TRUE(tabTo(messages));
  press(Qt::Key_End);
  ASSERT_TRUE(messages->currentIndex().isValid());
  // The expected row is asked of the model by message id and not worked out from the number of
  // messages.
  EXPECT_EQ(messages->currentIndex().row(), screen->listModel()->rowOf(newest));
  pressMenuKey();
  // Compared as a whole list, so the menu key has to select this message and no other.
  ASSERT_EQ(screen->selectedMessageIds(), QStringList{QString::number(newest)});
  ASSERT_TRUE(tabTo(screen->view()->appBar()->menuButton()));
  press(Qt::Key_Space);
  ASSERT_TRUE(chooseInMenu(QStringLiteral("Edit")));
  auto* dialog = awaitDialog<EditMessageDialog>(appNavigator());
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->field()->hasFocus()) << "the edit dialog's field is not focused at once";
  // Selects the old text, so that typing replaces it. Without this, "Ten minutes" could end up
  // mixed into the new text.
  press(Qt::Key_A, Qt::ControlModifier);
  type(QStringLiteral("Ten minutes late"));
  loads = fullLoadsOf(history);
  press(Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !sentTo(updatePathOf(newest)).empty(); }));
  ASSERT_TRUE(reloaded(screen, history, loads));
  // The body is a bare JSON string with its quotes, not an object with a field.
  EXPECT_EQ(sentTo(updatePathOf(newest)).front().body, QByteArray(R"("Ten minutes late")"));
  EXPECT_EQ(screen->messages().back()->messageText(), QStringLiteral("Ten minutes late"));
  // The edit has to leave both modes, editing and selection; otherwise the next text typed could
  // still be tied to this message.
  EXPECT_EQ(screen->editingMessageId(), std::nullopt);
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());
  EXPECT_TRUE(field->hasFocus()) << "the compose field has not the focus after the edit";
}
