// The conversation screen's own road to attachments, downloads and sharing:
// the attach button, the file card's tap and the Share command, against the
// fake backend.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/download_complete_dialog.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/chat_detail_view.h"
#include "lists/message_list_view.h"
#include "lists/message_row_state.h"
#include "multipart_form.h"
#include "navigation/navigator.h"
#include "screens/chat/screen/chat_screen_fixture.h"

namespace {

// Takes attachments through the real conversation screen: clicks on the attach button, the sheet
// and the caption bar, the list's file card signal, and the screen's share calls. The long test is
// one chain in which each stage uses what the last one left: the uploaded message comes back with
// a reload, is downloaded twice and then shared. Results are read from the fakes, that is the
// backend's requests, the Downloads folder, the stored ids and the share sheet. The work is
// asynchronous, so a wait stands between an action and the checks that depend on it.
class AttachmentsJourney : public ChatScreenTest {
 protected:
  // The file is closed, and so flushed, when `file` goes out of scope; the returned path stays
  // valid for as long as m_files lives.
  QString pickedFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  QStringList downloaded() const {
    return QDir(*fakes.standardFolders->downloadsFolder()).entryList(QDir::Files | QDir::Hidden);
  }
  // Taps the file card of `message` and closes the completion dialog.
  void tapFileCard(ChatDetailScreen* screen, const MessagePtr& message) {
    // The signal stands in for a click on the card, so the row's position and scroll state don't
    // matter.
    emit screen->view()->list()->fileClicked(message);
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<DownloadCompleteDialog*>() != nullptr; }));
    navigator->findChild<DownloadCompleteDialog*>()->okButton()->click();
    // Waits until the dialog is gone; otherwise the search of a second tap could find this one and
    // take it for its own.
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<DownloadCompleteDialog*>() == nullptr; }));
  }

  QTemporaryDir m_files;
};

}  // namespace

TEST_F(AttachmentsJourney, AttachADocumentWithACaptionThenDownloadItTwiceAndShareIt) {
  seed(3);
  ChatDetailScreen* screen = openLoaded();
  // The spaces on both sides must be gone by the time the text turns up as the preview's caption.
  typeText(screen, "  the plan  ");
  fakes.filePicker->file = pickedFile("plan.pdf", "%PDF-1.4 plan");

  QTest::mouseClick(screen->findChild<ChatInputWidget*>()->attachButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() != nullptr; }));
  QTest::mouseClick(navigator->findChild<AttachmentSheet*>()->optionButton(AttachmentSource::Document), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<FilePreviewWidget*>(navigator->topPage()) != nullptr; }));
  auto* preview = qobject_cast<FilePreviewWidget*>(navigator->topPage());
  EXPECT_EQ(preview->captionBar()->text(), "the plan");
  QTest::mouseClick(preview->captionBar()->sendButton(), Qt::LeftButton);

  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == screen; }));
  // The preview's result reaches the conversation a step after the page is gone.
  waitUntil([&] { return composeText(screen).isEmpty(); });
  EXPECT_EQ(composeText(screen), "");
  const auto uploads = sentTo("/api/message/send-file");
  ASSERT_EQ(uploads.size(), 1u);
  const fake::MultipartForm form = fake::MultipartForm::read(uploads[0]);
  // Pairs in a vector compare order and count as well as values, so a left-out GroupId fails even
  // though its value is empty.
  const std::vector<std::pair<QString, QString>> fields = {{"SenderId", me},
                                                           {"MessageText", "the plan"},
                                                           {"MessageType", "DOCUMENT"},
                                                           {"ReceiverId", partner},
                                                           {"GroupId", ""}};
  EXPECT_EQ(form.fields, fields);
  EXPECT_EQ(notices, QList<Notice>{success("File Uploaded")});
  EXPECT_EQ(messagesSent, 1);
  finishLoad(screen);
  // Three seeded messages and the uploaded one, which comes last.
  ASSERT_EQ(screen->messages().size(), 4);
  const MessagePtr sent = screen->messages().last();
  EXPECT_EQ(sent->fileName, "plan.pdf");
  ASSERT_TRUE(sent->messageId);

  EXPECT_FALSE(screen->rowState()->isDownloaded(*sent->messageId));
  tapFileCard(screen, sent);
  EXPECT_TRUE(screen->rowState()->isDownloaded(*sent->messageId));
  tapFileCard(screen, sent);
  EXPECT_EQ(downloaded(), (QStringList{"plan (1).pdf", "plan.pdf"}));
  // Two files were saved for the message, yet its id is stored once.
  EXPECT_EQ(store->getStringList("downloaded_message_ids"), QStringList{QString::number(*sent->messageId)});

  // Drops the upload and download notices, so the last check sees only what sharing says.
  notices.clear();
  screen->shareMessage(sent);
  ASSERT_TRUE(waitUntil([&] { return !fakes.shareSheet->shared.isEmpty(); }));
  const platform::ShareRequest request = fakes.shareSheet->shared.first();
  EXPECT_EQ(request.subject, "plan.pdf");
  EXPECT_EQ(request.text, "the plan");
  ASSERT_EQ(request.files.size(), 1);
  EXPECT_EQ(QFileInfo(request.files.first()).fileName(), "plan.pdf");
  EXPECT_EQ(notices, QList<Notice>{success("Preparing file...")});
}

TEST_F(AttachmentsJourney, SharingSeveralSelectedMessagesJoinsTheirTexts) {
  seed(2);
  ChatDetailScreen* screen = openLoaded();
  // The texts arrive already joined; what is checked is that they reach the share sheet unchanged,
  // blank line included.
  screen->shareTexts("Message 1\n\nMessage 2");
  ASSERT_TRUE(waitUntil([&] { return !fakes.shareSheet->shared.isEmpty(); }));
  EXPECT_EQ(fakes.shareSheet->shared.first().text, "Message 1\n\nMessage 2");
  EXPECT_EQ(fakes.shareSheet->shared.first().subject, "Shared Messages");
}
