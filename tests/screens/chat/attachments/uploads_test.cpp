// The attachment road against the fake backend: the sheet, picking, the
// previews with their caption, and the upload with its local copy, its
// multipart body and its outcome.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "attachments_fixture.h"
#include "chat/attachments/attachment_flow.h"
#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/attachments/image_preview_widget.h"
#include "multipart_form.h"
#include "navigation/navigator.h"
#include "support/log_capture.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

namespace {

// Drives an AttachmentFlow against the fake backend. Tests either call its send step directly or
// click through the sheet and a preview as a user would, then compare the request received with
// the lists, notices and counters gathered by the hooks.
class Uploads : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // Works on a copy of the hooks, so scrolling can be counted here without changing what the
    // base supplies.
    ConversationHooks given = hooks();
    given.scrollToBottom = [this] { ++scrolls; };
    flow = new AttachmentFlow(given, screen);
  }

  // A file of `bytes` called `name` in a folder of the test's; its path.
  QString pickedFile(const QString& name, const QByteArray& bytes = "%PDF-1.4 test") {
    const QString path = m_files.filePath(name);
    QFile file(path);
    // ASSERT_TRUE returns without a value, so it cannot be used in a function that returns a
    // string.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when `file` is destroyed on return, before an upload reads them.
    // Opening for writing also truncates, so a test may ask for the same name twice.
    file.write(bytes);
    return path;
  }

  fake::MultipartForm lastUpload() {
    const auto requests = sentTo("/api/message/send-file");
    EXPECT_FALSE(requests.empty());
    // Takes the newest request, so after a second send the test sees that one and not the first.
    return fake::MultipartForm::read(requests.back());
  }

  // Sends through the flow's send step directly, as a preview would.
  void send(const QString& path, const QString& caption) {
    // Returns once the whole send has ended, so its notices and counters can be checked straight
    // away.
    awaitTask(flow->sendFileMessage(path, attachment_rules_name(path), caption));
  }
  static QString attachment_rules_name(const QString& path) { return QFileInfo(path).fileName(); }

  template <class T>
  T* topPage() {
    // Null when the top page is of another type. The waits below use this both to see a preview
    // arrive and to see it leave.
    return qobject_cast<T*>(navigator->topPage());
  }

  AttachmentFlow* flow = nullptr;
  int scrolls = 0;
  QTemporaryDir m_files;
};

}  // namespace

TEST_F(Uploads, AFileIsSentWithItsFieldsInOrderAndALocalCopyAtOnce) {
  const QString path = pickedFile("report.pdf");
  send(path, QString());
  const fake::MultipartForm form = lastUpload();
  // Compared as a list, so the order of the fields counts. There is no caption, so the file name
  // is the message text.
  const std::vector<std::pair<QString, QString>> fields = {{"SenderId", me},
                                                           {"MessageText", "report.pdf"},
                                                           {"MessageType", "DOCUMENT"},
                                                           {"ReceiverId", other},
                                                           {"GroupId", ""}};
  EXPECT_EQ(form.fields, fields);
  ASSERT_EQ(form.files.size(), 1u);
  EXPECT_EQ(form.files[0].name, "File");
  EXPECT_EQ(form.files[0].fileName, "report.pdf");
  EXPECT_EQ(form.files[0].data, "%PDF-1.4 test");

  // The lists arrive separately from the end of the send, so they need a wait of their own. The
  // first one holds the local copy.
  ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
  ASSERT_EQ(lists.first().size(), 1);
  const messageModel& copy = *lists.first().first();
  EXPECT_EQ(copy.messageText(), "report.pdf");
  EXPECT_EQ(copy.fileName, "report.pdf");
  EXPECT_EQ(copy.messageType, "DOCUMENT");
  EXPECT_EQ(copy.senderId, me);
  EXPECT_EQ(copy.receiverId, other);
  // The form carries an empty GroupId, but the local copy has no group at all.
  EXPECT_EQ(copy.groupId, std::nullopt);
  EXPECT_EQ(copy.userFullName, "Asha Rao");
  // The copy is made before the service has answered, so there is no address to put in it.
  EXPECT_EQ(copy.filePath, std::nullopt);

  EXPECT_EQ(notices, (QList<std::pair<QString, NoticeKind>>{{"File Uploaded", NoticeKind::Success}}));
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(messagesSent, 1);
  EXPECT_EQ(replyCancels, 0);
}

TEST_F(Uploads, AReplyTravelsWithTheUploadAndEndsOnSuccessOnly) {
  fake::Message first;
  first.senderId = other;
  first.receiverId = me;
  first.text = "the plan";
  // The reply points at a message the backend holds, under the id the backend gave it.
  const qint64 target = state().messages.append(first).id;
  replyingTo = messageModel{
      .messageId = target, .storedMessageText = "the plan", .messageType = "TEXT", .userFullName = "Meera Iyer"};
  // The first attempt fails, which must leave the reply in place so that the second attempt can
  // still carry it.
  backend().injectFault("/api/message/send-file", fake::Fault::answer(500));
  send(pickedFile("shot.PNG"), "see");
  EXPECT_EQ(lastUpload().field("ReplyToMessageId"), QString::number(target));
  EXPECT_EQ(replyCancels, 0);
  EXPECT_TRUE(replyingTo.has_value());

  // Drops the lists of the failed attempt, so lists.first() below belongs to the second one.
  forgetLists();
  send(pickedFile("shot.PNG"), "see");
  const fake::MultipartForm form = lastUpload();
  EXPECT_EQ(form.field("MessageType"), "IMAGE");
  EXPECT_EQ(form.field("MessageText"), "see");
  EXPECT_EQ(form.fields.back(), (std::pair<QString, QString>{"ReplyToMessageId", QString::number(target)}));
  ASSERT_TRUE(waitUntil([&] { return !lists.isEmpty(); }));
  ASSERT_EQ(lists.first().size(), 1);
  const messageModel& copy = *lists.first().first();
  // The quoted name, text and type on the copy match the message being replied to, so the quote
  // can be shown before the conversation is loaded again.
  EXPECT_EQ(copy.replyToMessageId, target);
  EXPECT_EQ(copy.replyToSenderName, "Meera Iyer");
  EXPECT_EQ(copy.replyToMessageText, "the plan");
  EXPECT_EQ(copy.replyToMessageType, "TEXT");
  EXPECT_EQ(replyCancels, 1);
}

TEST_F(Uploads, AFailedUploadRemovesTheLocalCopyAndSaysWhy) {
  struct Case {
    const char* what;
    fake::Fault fault;
    const char* notice;
  };
  // The notices are prefixes, because a network error is followed by details that vary. Answers
  // that are not valid JSON count as network errors, while readable JSON with the wrong kinds of
  // values gives the general "Send failed". A refusal shows the service's own message if there is
  // one.
  const Case cases[] = {
      {"500", fake::Fault::answer(500), "Server error: 500"},
      {"refused", fake::Fault::answer(200, R"({"success":false,"message":"Too large"})"), "Too large"},
      {"refused without a message", fake::Fault::answer(200, R"({"success":false})"), "Send failed"},
      {"401", fake::Fault::answer(401), "Authentication failed"},
      {"dropped", fake::Fault::dropConnection().always(), "Network error: "},
      {"malformed", fake::Fault::malformedJson(), "Network error: "},
      {"wrong kinds", fake::Fault::wrongKinds(), "Send failed"},
      {"truncated", fake::Fault::truncatedJson(), "Network error: "},
  };
  const QString path = pickedFile("report.pdf");
  for (const Case& c : cases) {
    notices.clear();
    forgetLists();
    backend().injectFault("/api/message/send-file", c.fault);
    send(path, "caption");
    // Keeps a fault from reaching the next row, above all the dropped connection, which is set to
    // last.
    backend().clearFaults();
    ASSERT_EQ(notices.size(), 1) << c.what;
    EXPECT_TRUE(notices[0].first.startsWith(QString::fromUtf8(c.notice))) << c.what << notices[0].first.toStdString();
    EXPECT_EQ(notices[0].second, NoticeKind::Failure) << c.what;
    // Two lists are expected for each failure: one with the local copy and a later one without it.
    ASSERT_TRUE(waitUntil([&] { return lists.size() >= 2; })) << c.what;
    EXPECT_EQ(lists.first().size(), 1) << c.what;
    EXPECT_TRUE(lists.last().isEmpty()) << c.what;
  }
  // Checked after all the rows: no failure may reload the conversation or report a message as
  // sent.
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(messagesSent, 0);
}

TEST_F(Uploads, TheSheetLeadsToTheFilePreviewAndASendEmptiesTheComposeField) {
  // The outer spaces show where trimming happens: the caption starts trimmed while the compose
  // field keeps its text until the send succeeds.
  compose = "  for you  ";
  // A HEIC file has no picture preview, so it opens the file preview, yet it is still uploaded as
  // IMAGE.
  fakes.filePicker->file = pickedFile("plan.heic");
  // The task is held and not awaited, because the test has to click through the sheet and the
  // preview while it runs.
  auto task = flow->showImagePickerOptions();
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() != nullptr; }));
  auto* sheet = navigator->findChild<AttachmentSheet*>();
  QTest::mouseClick(sheet->optionButton(AttachmentSource::Document), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return topPage<FilePreviewWidget>() != nullptr; }));
  EXPECT_EQ(fakes.filePicker->lastExtensions, (QStringList{"pdf", "doc", "docx", "heic"}));
  auto* preview = topPage<FilePreviewWidget>();
  EXPECT_EQ(preview->fileName(), "plan.heic");
  EXPECT_EQ(preview->captionBar()->text(), "for you");
  EXPECT_EQ(compose, "  for you  ");
  QTest::mouseClick(preview->captionBar()->sendButton(), Qt::LeftButton);
  // Checked straight after the click, with no wait, so the preview must lock itself before the
  // upload first yields. While uploading, the file preview cannot be closed, unlike the picture
  // preview.
  EXPECT_TRUE(preview->isUploading());
  EXPECT_FALSE(preview->closeButton()->isEnabled());
  ASSERT_TRUE(waitUntil([&] { return topPage<FilePreviewWidget>() == nullptr && compose.isEmpty(); }));
  EXPECT_EQ(lastUpload().field("MessageType"), "IMAGE");
  EXPECT_EQ(lastUpload().field("MessageText"), "for you");
}

TEST_F(Uploads, ClosingAPreviewHandsTheCaptionBack) {
  struct Case {
    const char* file;
    AttachmentSource source;
    const char* compose;
  };
  // The file preview trims what it hands back; the picture preview does not.
  const Case cases[] = {{"doc.pdf", AttachmentSource::Document, "edited"},
                        {"pic.jpg", AttachmentSource::Gallery, "  edited  "}};
  for (const Case& c : cases) {
    // Must be empty at the start of each row, since the wait below takes any text in the field as
    // the caption coming back.
    compose.clear();
    // Fills both answers of the fake picker, so the same steps serve the document and the gallery
    // row.
    fakes.filePicker->file = fakes.filePicker->image = pickedFile(QString::fromUtf8(c.file));
    auto task = flow->showImagePickerOptions();
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() != nullptr; }));
    QTest::mouseClick(navigator->findChild<AttachmentSheet*>()->optionButton(c.source), Qt::LeftButton);
    // The screen under test sits at depth 2, so a depth of 3 means the preview has opened.
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 3; })) << c.file;
    auto* bar = navigator->topPage()->findChild<CaptionBar*>();
    bar->field()->setText("  edited  ");
    auto* close = navigator->topPage()->findChild<QPushButton*>("closePreview");
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2 && !compose.isEmpty(); })) << c.file;
    EXPECT_EQ(compose, QString::fromUtf8(c.compose)) << c.file;
  }
  EXPECT_EQ(fakes.filePicker->lastQuality, 85);
  EXPECT_TRUE(sentTo("/api/message/send-file").empty());
}

TEST_F(Uploads, APictureClosedWhileSendingKeepsItsCaptionAndTheUploadGoesOn) {
  // The delay leaves time to close the preview while the upload is still on its way.
  backend().injectFault("/api/message/send-file", fake::Fault::delayed(std::chrono::milliseconds(400)));
  // The preview is chosen by the extension, so these bytes open the picture preview although they
  // cannot be decoded.
  const QString path = pickedFile("pic.png", "not a picture");
  auto task = flow->openFilePreview(path);
  ASSERT_TRUE(waitUntil([&] { return topPage<ImagePreviewWidget>() != nullptr; }));
  auto* preview = topPage<ImagePreviewWidget>();
  // A file that is no picture keeps the progress ring; sending still works.
  ASSERT_TRUE(waitUntil([&] { return !preview->hasImage() && navigator->topPage() == preview; }));
  preview->captionBar()->field()->setText(" hi ");
  QTest::mouseClick(preview->captionBar()->sendButton(), Qt::LeftButton);
  EXPECT_TRUE(preview->isSending());
  EXPECT_FALSE(preview->captionBar()->field()->isEnabled());
  EXPECT_TRUE(preview->closeButton()->isEnabled());
  // Closing hands the caption back at once, spaces included, but does not cancel the upload, whose
  // success notice still arrives.
  QTest::mouseClick(preview->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return compose == " hi "; }));
  ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
  EXPECT_EQ(notices.first().first, "File Uploaded");
  // The late success must not empty the compose field, which by now holds the text handed back.
  EXPECT_EQ(compose, " hi ");
}

TEST_F(Uploads, TheCameraIsRefusedAndLoggedOnly) {
  LogCapture log;
  awaitTask(flow->pickImage(AttachmentSource::Camera));
  // The refusal goes to the log alone: no page opens and no notice is shown.
  EXPECT_TRUE(log.anyContains("Error picking image: "));
  EXPECT_EQ(navigator->depth(), 2);
  EXPECT_TRUE(notices.isEmpty());
}

TEST_F(Uploads, APreviewSendsOnceAndAFailingSendKeepsTheFilePreviewOpen) {
  int sends = 0;
  bool fail = true;
  // `fail` is read when a send starts, so changing it later affects the next send. It is passed to
  // the inner coroutine as a parameter because a parameter is copied into the coroutine's frame,
  // while a capture would be lost with the temporary lambda.
  auto* preview = new FilePreviewWidget("a.pdf", "", [&](QString) -> QCoro::Task<> {
    ++sends;
    return [](bool raise) -> QCoro::Task<> {
      // Puts the throw after a wait, so the preview is still uploading when the second attempt to
      // send comes in.
      co_await QCoro::sleepFor(std::chrono::milliseconds(50));
      if (raise) throw std::runtime_error("the send broke");
    }(fail);
  });
  navigator->push(preview);
  QTest::mouseClick(preview->captionBar()->sendButton(), Qt::LeftButton);
  // Return in the caption field is a second way to send, and it must be ignored while the first
  // send is running.
  QTest::keyClick(preview->captionBar()->field(), Qt::Key_Return);
  EXPECT_EQ(sends, 1);
  ASSERT_TRUE(waitUntil([&] { return !preview->isUploading(); }));
  // A send that throws leaves the page open with its buttons working again, so the user can retry.
  EXPECT_EQ(navigator->topPage(), preview);
  EXPECT_TRUE(preview->closeButton()->isEnabled());
  auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(preview)->current());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->notice().message, "Upload failed");
  EXPECT_EQ(shown->notice().duration, std::chrono::seconds(4));
  EXPECT_EQ(shown->notice().background, noticeColour(NoticeKind::Failure));

  fail = false;
  QTest::mouseClick(preview->captionBar()->sendButton(), Qt::LeftButton);
  // The failure has released the lock, so this click starts a second send, and its success closes
  // the preview.
  EXPECT_EQ(sends, 2);
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() != preview; }));
}

// What the user wrote as the caption is not lost with an upload that failed:
// it comes back into the compose field, through either preview.
TEST_F(Uploads, AFailedUploadPutsItsCaptionBackIntoTheComposeField) {
  struct Case {
    const char* file;
    AttachmentSource source;
  };
  const Case cases[] = {{"doc.pdf", AttachmentSource::Document}, {"pic.jpg", AttachmentSource::Gallery}};
  for (const Case& c : cases) {
    // Has no outer spaces, so it comes back the same whether or not a preview trims its caption.
    compose = QStringLiteral("the plan for Friday");
    fakes.filePicker->file = fakes.filePicker->image = pickedFile(QString::fromUtf8(c.file));
    backend().injectFault("/api/message/send-file", fake::Fault::answer(500));
    auto task = flow->showImagePickerOptions();
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() != nullptr; }));
    QTest::mouseClick(navigator->findChild<AttachmentSheet*>()->optionButton(c.source), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 3; })) << c.file;
    QWidget* preview = navigator->topPage();
    QTest::mouseClick(preview->findChild<CaptionBar*>()->sendButton(), Qt::LeftButton);
    // A server error is handled inside the flow and does not reach the preview as an exception, so
    // the preview closes here, unlike after the throwing send in the test above.
    ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2 && noticed("Server error: 500", NoticeKind::Failure); }))
        << c.file;
    // Waits for the flow to end as well, so the caption is compared after the last step that could
    // change the compose field.
    ASSERT_TRUE(waitUntil([&] { return task.isReady(); })) << c.file;
    EXPECT_EQ(compose, QStringLiteral("the plan for Friday")) << c.file;
    backend().clearFaults();
  }
  // Neither failed upload may move the conversation.
  EXPECT_EQ(scrolls, 0);
}

// A file sent goes to the bottom of the conversation, as a text does.
TEST_F(Uploads, ASentFileScrollsToTheNewestMessage) {
  send(pickedFile("report.pdf"), "the report");
  // Exactly once, even though the local copy and the reload after the upload both change the list.
  EXPECT_EQ(scrolls, 1);
}
