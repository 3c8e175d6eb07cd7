// What the reader of the long chat does with its messages beyond writing:
// copying several, sharing one and several, downloading a file twice,
// attaching a picture and a document with captions, and forwarding two
// messages to two chats with a message of their own.
#include <QDir>
#include <QImage>
#include <QListView>
#include <QTemporaryDir>

#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/download_complete_dialog.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/attachments/image_preview_widget.h"
#include "chat/forward/forward_chat_list_model.h"
#include "chat/forward/forward_to_screen.h"
#include "conversation_journey_fixture.h"
#include "lists/message_row_state.h"
#include "multipart_form.h"

namespace {

QString kSendText() { return QStringLiteral("/api/message/send-text"); }

// Keeps the lookups and waits that the four tests share. Helpers that can fail fatally return
// void, as ASSERT macros need; those that return a value report failure through an empty or null
// result, or through EXPECT, and leave it to the caller to stop.
class FilesJourney : public ConversationJourney {
 protected:
  // Where the file card of `messageId` lies in the list's viewport.
  static std::optional<QPoint> fileCardOf(ChatDetailScreen* screen, qint64 messageId) {
    MessageListView* view = list(screen);
    const QModelIndex index = view->model()->index(screen->listModel()->rowOf(messageId), 0);
    // The row is scrolled into view before its rectangle is taken: the rectangle is in viewport
    // coordinates, and a click on a row outside the viewport would miss it.
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    QCoreApplication::processEvents();
    // The cast is unchecked, so this holds only while the list paints with a
    // MessageBubbleDelegate.
    const auto* bubbles = static_cast<MessageBubbleDelegate*>(view->itemDelegate());
    const QRect row = view->visualRect(index);
    // Asks the delegate itself what lies at each point of a 3-pixel grid, so no layout numbers are
    // repeated here. For a row 60 high starting at 100, y runs 100, 103 and so on to 157. The
    // first hit wins, which is a point on the card's upper edge rather than its centre.
    for (int y = row.top(); y < row.bottom(); y += 3)
      for (int x = row.left(); x < row.right(); x += 3)
        if (bubbles->hitAt(index, row, {x, y}).part == MessageBubbleDelegate::Part::File) return QPoint(x, y);
    return std::nullopt;
  }
  // Taps the file card and closes the completion dialog.
  void download(ChatDetailScreen* screen, qint64 messageId) {
    const std::optional<QPoint> card = fileCardOf(screen, messageId);
    ASSERT_TRUE(card) << "no file card on " << messageId;
    // The click goes to the viewport, since the point is in its coordinates and an item view takes
    // its mouse events there.
    QTest::mouseClick(list(screen)->viewport(), Qt::LeftButton, {}, *card);
    DownloadCompleteDialog* dialog = awaitDialog<DownloadCompleteDialog>(appNavigator());
    ASSERT_NE(dialog, nullptr);
    click(dialog->okButton());
    // Without this wait a second download could find the dialog of the first and take it for its
    // own.
    ASSERT_TRUE(waitUntil([&] { return !shownDialog<DownloadCompleteDialog>(appNavigator()); }));
  }
  // Hidden files are listed too, so a leftover under a dotted name would also upset the
  // comparison. Sorting by name gives the list a fixed order.
  QStringList downloaded() const {
    return QDir(*fakes.standardFolders->downloadsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  // The newest message of the chat with a file whose name ends in `suffix`.
  static MessagePtr newestFile(ChatDetailScreen* screen, const QString& suffix) {
    const MessageList& messages = screen->messages();
    // Walks back from the end, where the newest messages stand. A message whose deleted flag is
    // unset counts as present; one without a file name is passed over.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
      if (!(*it)->isDeleted.value_or(false) && (*it)->fileName && (*it)->fileName->endsWith(suffix)) return *it;
    return nullptr;
  }
  QString picked(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. The file is closed when it goes out of scope, so its bytes are on disk
    // before the path is used.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Opens the attachment sheet with the bar's attach button and picks `source`.
  void attachFrom(ChatDetailScreen* screen, AttachmentSource source) {
    click(screen->view()->input()->attachButton());
    ASSERT_TRUE(waitUntil([&] { return appNavigator()->findChild<AttachmentSheet*>() != nullptr; }));
    click(appNavigator()->findChild<AttachmentSheet*>()->optionButton(source));
  }
  template <typename Preview>
  Preview* awaitPreview() {
    // The result of the wait is ignored on purpose: after a timeout the cast below gives null,
    // which the caller asserts on.
    waitUntil([&] { return qobject_cast<Preview*>(appNavigator()->topPage()) != nullptr; });
    return qobject_cast<Preview*>(appNavigator()->topPage());
  }

  // Removed with its contents when the fixture is destroyed, so picked files last for the whole
  // test.
  QTemporaryDir m_files;
};

}  // namespace

TEST_F(FilesJourney, SeveralAreCopiedThenOneAndSeveralAreShared) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const QList<qint64> hers = newestTexts(screen, priya, 2);
  const QList<qint64> mine = newestTexts(screen, me, 1);
  ASSERT_EQ(hers.size(), 2);
  ASSERT_EQ(mine.size(), 1);

  // Chosen out of order; the copy keeps the conversation's order.
  select(screen, {mine.front(), hers[1], hers[0]});
  click(screen->view()->appBar()->copyButton());
  // Her messages and mine may interleave, so the expected order is computed. Pairs sort by id
  // first: hers 40 and 42 with mine 41 give 40, 41, 42.
  QList<std::pair<qint64, QString>> chronological;
  for (const qint64 id : {hers[0], hers[1], mine.front()}) chronological.append({id, textOfMessage(screen, id)});
  std::sort(chronological.begin(), chronological.end());
  QStringList copied;
  for (const auto& [id, text] : chronological) copied.append(text);
  EXPECT_EQ(fakes.clipboard->text(), copied.join(u'\n'));
  EXPECT_EQ(notices, QList<Notice>{success("3 message(s) copied")});
  // Copying also ends the selection.
  EXPECT_TRUE(screen->selectedMessageIds().isEmpty());

  // One shared: its text alone.
  longPress(screen, hers[1]);
  screen->view()->appBar()->choose(QStringLiteral("share"));
  ASSERT_TRUE(waitUntil([&] { return fakes.shareSheet->shared.size() == 1; }));
  EXPECT_EQ(fakes.shareSheet->shared[0].text, textOfMessage(screen, hers[1]));
  EXPECT_TRUE(fakes.shareSheet->shared[0].files.isEmpty());

  // Several shared: their texts, a blank line apart, under one subject.
  settle();
  select(screen, {hers[0], hers[1]});
  screen->view()->appBar()->choose(QStringLiteral("share"));
  ASSERT_TRUE(waitUntil([&] { return fakes.shareSheet->shared.size() == 2; }));
  // Nothing is sorted here: the expectation takes hers[0] to be the earlier of the two.
  EXPECT_EQ(fakes.shareSheet->shared[1].text, textOfMessage(screen, hers[0]) + "\n\n" + textOfMessage(screen, hers[1]));
  EXPECT_EQ(fakes.shareSheet->shared[1].subject, QStringLiteral("Shared Messages"));
  // Neither copying nor sharing may send a message to the server.
  EXPECT_TRUE(sentTo(kSendText()).empty());
}

TEST_F(FilesJourney, AFileDownloadedTwiceIsKeptTwiceAndLosesItsDownloadMark) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const MessagePtr pdf = newestFile(screen, QStringLiteral(".pdf"));
  ASSERT_NE(pdf, nullptr);
  const qint64 id = *pdf->messageId;
  EXPECT_FALSE(screen->rowState()->isDownloaded(id));

  // A fatal failure inside the helper leaves only the helper; this wrapper makes it end the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(download(screen, id));
  EXPECT_TRUE(screen->rowState()->isDownloaded(id)) << "the card no longer offers the download";
  // The card is already marked as downloaded, yet a tap must still fetch the file again.
  ASSERT_NO_FATAL_FAILURE(download(screen, id));
  const QString name = *pdf->fileName;
  const QString stem = QFileInfo(name).completeBaseName();
  // The numbered copy comes first because a space sorts before a dot: "plan (1).pdf", then
  // "plan.pdf". Only the last suffix is cut off, so "a.b.pdf" would give "a.b (1).pdf".
  EXPECT_EQ(downloaded(), (QStringList{stem + " (1).pdf", name}));
  // Two downloads leave the id in the stored list once.
  EXPECT_EQ(store->getStringList(QStringLiteral("downloaded_message_ids")), QStringList{QString::number(id)});
  QFile first(QDir(*fakes.standardFolders->downloadsFolder()).filePath(name));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  // A message without a size gives -1, which no file's size can equal, so a missing size fails
  // too.
  EXPECT_EQ(first.size(), pdf->fileSize.value_or(-1));
  EXPECT_EQ(notices.count(success("Downloading...")), 2);
}

TEST_F(FilesJourney, APictureAndADocumentAreAttachedWithCaptions) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  const QString picture = m_files.filePath(QStringLiteral("harbour.png"));
  ASSERT_TRUE(image.save(picture));
  fakes.filePicker->image = picture;
  fakes.filePicker->file = picked(QStringLiteral("itinerary.pdf"), "%PDF-1.4 the itinerary");

  attachFrom(screen, AttachmentSource::Gallery);
  auto* imagePreview = awaitPreview<ImagePreviewWidget>();
  ASSERT_NE(imagePreview, nullptr);
  imagePreview->captionBar()->field()->setFocus();
  QTest::keyClicks(imagePreview->captionBar()->field(), QStringLiteral("The harbour"));
  click(imagePreview->captionBar()->sendButton());
  // The attach button belongs to the chat screen, so the preview must have closed before the next
  // attachment starts.
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == screen; }));
  finishLoad(screen);

  attachFrom(screen, AttachmentSource::Document);
  auto* filePreview = awaitPreview<FilePreviewWidget>();
  ASSERT_NE(filePreview, nullptr);
  filePreview->captionBar()->field()->setFocus();
  QTest::keyClicks(filePreview->captionBar()->field(), QStringLiteral("Day by day"));
  click(filePreview->captionBar()->sendButton());
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == screen; }));
  finishLoad(screen);

  const std::vector<fake::RecordedRequest> uploads = sentTo(QStringLiteral("/api/message/send-file"));
  ASSERT_EQ(uploads.size(), 2u);
  using Fields = std::vector<std::pair<QString, QString>>;
  // The fields are compared as a list of pairs, so their order counts. In a chat with one person
  // GroupId is still sent, but empty.
  EXPECT_EQ(fake::MultipartForm::read(uploads[0]).fields, (Fields{{"SenderId", me},
                                                                  {"MessageText", "The harbour"},
                                                                  {"MessageType", "IMAGE"},
                                                                  {"ReceiverId", priya},
                                                                  {"GroupId", ""}}));
  EXPECT_EQ(fake::MultipartForm::read(uploads[1]).fields, (Fields{{"SenderId", me},
                                                                  {"MessageText", "Day by day"},
                                                                  {"MessageType", "DOCUMENT"},
                                                                  {"ReceiverId", priya},
                                                                  {"GroupId", ""}}));
  EXPECT_EQ(notices.count(success("File Uploaded")), 2);
  const MessageList& messages = screen->messages();
  ASSERT_GE(messages.size(), 2);
  // The picture was sent first, so it stands just before the document at the end of the list.
  EXPECT_EQ(messages[messages.size() - 2]->fileName, QStringLiteral("harbour.png"));
  EXPECT_EQ(messages[messages.size() - 2]->messageText(), QStringLiteral("The harbour"));
  EXPECT_EQ(messages.last()->fileName, QStringLiteral("itinerary.pdf"));
  EXPECT_EQ(messages.last()->messageText(), QStringLiteral("Day by day"));
}

TEST_F(FilesJourney, TwoMessagesAreForwardedToTwoChatsWithAMessage) {
  ChatDetailScreen* screen = openLongChat();
  ASSERT_NE(screen, nullptr);
  const QList<qint64> hers = newestTexts(screen, priya, 2);
  ASSERT_EQ(hers.size(), 2);
  // Chosen newest first, so the order of the requests checked below can't come from the order of
  // the taps.
  select(screen, {hers[1], hers[0]});
  click(screen->view()->appBar()->forwardButton());
  ForwardToScreen* page = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    page = qobject_cast<ForwardToScreen*>(appNavigator()->topPage());
    // The page must have its chats before rows are looked up. The lambda sets the outer pointer at
    // each try, so it is valid once the wait succeeds.
    return page && !page->isLoading();
  }));
  EXPECT_EQ(page->chats()->rowOf({ChatType::USER, priya}), -1) << "the open chat is not offered";
  QStringList titles;
  for (const QString& title : {QStringLiteral("Project Falcon"), QStringLiteral("Meera Nair")}) {
    QListView* chats = page->chatList();
    const QModelIndexList rows =
        chats->model()->match(chats->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << title.toStdString();
    chats->scrollTo(rows.front());
    QTest::mouseClick(chats->viewport(), Qt::LeftButton, {}, chats->visualRect(rows.front()).center());
    titles.append(title);
  }
  std::sort(titles.begin(), titles.end());
  page->messageField()->setFocus();
  QTest::keyClicks(page->messageField(), QStringLiteral("For the trip"));
  // Read before sending, while the page is still open. The targets come in the page's own order,
  // not that of the clicks, and the expected requests follow it.
  const QList<ForwardTarget> targets = page->chats()->targets(QStringLiteral("For the trip"));
  ASSERT_EQ(targets.size(), 2);
  click(page->sendButton());

  // Two messages to two chats make four requests.
  ASSERT_TRUE(waitUntil([&] { return sentTo(kSendText()).size() == 4u; }));
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == screen && screen->selectedMessageIds().isEmpty(); }));
  finishLoad(screen);
  // Every message to the first chat, then to the second; the conversation's order within.
  QStringList expected;
  for (const ForwardTarget& target : targets) {
    // The bodies are compared as raw JSON, so key order matters, and the id that doesn't apply is
    // sent as an empty string.
    const QString to =
        target.chatType == QLatin1String("GROUP")
            ? QStringLiteral(R"(","chatType":"GROUP","groupId":")") + target.chatId + R"(","receiverId":""})"
            : QStringLiteral(R"(","chatType":"USER","receiverId":")") + target.chatId + R"(","groupId":""})";
    // In the raw string \n stays a backslash and an n, as JSON escapes a line break: "Hi" becomes
    // "Hi\n\nFor the trip". The message text is inserted unescaped, so it must hold no quotes,
    // backslashes or line breaks.
    for (const qint64 id : hers)
      expected.append(R"({"messageText":")" + textOfMessage(screen, id) + R"(\n\nFor the trip)" + to);
  }
  QStringList bodies;
  for (const QByteArray& body : bodiesTo(kSendText())) bodies.append(QString::fromUtf8(body));
  EXPECT_EQ(bodies, expected);
  QStringList chosen;
  for (const ForwardTarget& target : targets) chosen.append(target.title);
  // Both title lists are sorted, so this checks which chats were chosen and not their order.
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, titles);
  EXPECT_EQ(notices.last(), (Notice{QStringLiteral("✓ Forwarded to 2 chat(s)"), QColor::fromRgba(0xFF34B7F1)}));
}
