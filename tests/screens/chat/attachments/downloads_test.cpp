// Downloads of a message's file into the Downloads folder against the fake
// backend: names that never replace a file, the remembered ids, HTTPS to the
// backend's own host, the wait for an address, and failures that leave
// neither a file nor an id behind.
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include "attachments_fixture.h"
#include "chat/attachments/download_complete_dialog.h"
#include "chat/attachments/message_downloads.h"
#include "navigation/navigator.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

// Runs MessageDownloads against the fake backend, or against a bare TCP server where the transfer
// itself has to break, and checks what remains: files, stored ids, notices and the completion
// dialog. download() runs a whole download and confirms its dialog; tests that must step in midway
// start the task themselves. In a failed transfer the first notice announces the download and the
// second gives the reason, which is why those tests expect two. Where a ManualClock is in place,
// the test moves time itself, and the event loop has to run between steps so that the coroutine
// can reach its next wait.
class Downloads : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // Comes after the base SetUp, because hooks() reads the partner and the screen made there.
    downloads = new MessageDownloads(hooks(), screen);
  }

  // Asks for the folder anew on each call, so a test that changes downloadsName sees the new one.
  // The answer is dereferenced, so this must not be called while there is no Downloads folder.
  QDir folder() const { return QDir(*fakes.standardFolders->downloadsFolder()); }
  // Hidden and system entries are listed too, so an empty result also rules out a leftover partial
  // file with a dot name.
  QStringList saved() const { return folder().entryList(QDir::Files | QDir::Hidden | QDir::System); }
  // A file that can't be opened reads as empty, so this tells something only when compared with
  // bytes that aren't empty.
  QByteArray bytesOf(const QString& name) const {
    QFile file(folder().filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Runs the download and closes the completion dialog when it comes; whether it came.
  bool download(const messageModel& message) {
    bool dialog = false;
    auto task = downloads->downloadFileDirectly(message);
    const bool ended = [&] {
      // Shared between this wait and the running coroutine, so the state stays alive even if the
      // wait gives up first.
      auto state = std::make_shared<testing_detail::AwaitState<void>>();
      (void)testing_detail::runToCompletion(std::move(task), state);
      return waitUntil([&] {
        // A clicked dialog may still be found on later rounds until it is deleted; the flag keeps
        // it from being clicked again.
        if (auto* shown = navigator->findChild<DownloadCompleteDialog*>(); shown && !dialog) {
          dialog = true;
          // The text is taken before the click, after which the dialog may go away.
          lastDialogText = shown->text();
          shown->okButton()->click();
        }
        return state->done;
      });
    }();
    // A download that never ends fails here, so a false result means that it ended without a
    // dialog.
    EXPECT_TRUE(ended);
    return dialog;
  }

  // The default id 41 is the one the tests ask isDownloaded() about; passing std::nullopt as the
  // name makes a nameless file.
  messageModel fileMessage(const QString& path, std::optional<QString> name = QStringLiteral("report.pdf"),
                           qint64 id = 41) {
    return messageModel{.messageId = id, .messageType = "DOCUMENT", .fileName = name, .filePath = path};
  }

  MessageDownloads* downloads = nullptr;
  QString lastDialogText;
};

}  // namespace

TEST_F(Downloads, TheSameFileTwiceGivesTwoFilesAndOneId) {
  const QByteArray bytes(300 * 1024, 'p');
  const messageModel message = fileMessage(serveFile("report.pdf", bytes));
  EXPECT_FALSE(downloads->isDownloaded(41));
  QSignalSpy changed(downloads, &MessageDownloads::downloadedIdsChanged);

  ASSERT_TRUE(download(message));
  // The path stands between U+2068 and U+2069, a first strong isolate and its end, so
  // right-to-left letters in it can't reorder the sentence around it.
  EXPECT_EQ(lastDialogText, "File downloaded successfully to:\n\u2068" + folder().filePath("report.pdf") + "\u2069");
  ASSERT_TRUE(download(message));
  EXPECT_EQ(lastDialogText,
            "File downloaded successfully to:\n\u2068" + folder().filePath("report (1).pdf") + "\u2069");

  // The folder lists by name, and a space sorts before a dot, so the numbered second file comes
  // first.
  EXPECT_EQ(saved(), (QStringList{"report (1).pdf", "report.pdf"}));
  EXPECT_EQ(bytesOf("report.pdf"), bytes);
  EXPECT_EQ(bytesOf("report (1).pdf"), bytes);
  EXPECT_TRUE(downloads->isDownloaded(41));
  // The signal comes with each finished download, also when the id is already known; the stored
  // list still holds it once.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(store->getStringList("downloaded_message_ids"), QStringList{"41"});
  EXPECT_EQ(noticeTexts(), (QStringList{"Downloading...", "Downloading..."}));
}

TEST_F(Downloads, AFileOfTheBackendsHostIsFetchedOverHttpsWithoutAToken) {
  const QString path = serveFile("notes.pdf", "%PDF-1.4 notes");
  const QString plain = backend().httpBaseUrl() + path;
  ASSERT_TRUE(download(fileMessage(plain, QStringLiteral("../../notes"))));
  const auto requests = sentTo(path);
  ASSERT_EQ(requests.size(), 1u);
  // The address was given with http, so the scheme was changed on the way. The user is signed in,
  // so the missing header below shows that the token is left out of file requests.
  EXPECT_EQ(requests[0].scheme, "https");
  EXPECT_FALSE(requests[0].hasHeader("authorization"));
  // The name's folders are dropped and the card's extension appended.
  EXPECT_EQ(saved(), QStringList{"notes.pdf"});
}

TEST_F(Downloads, ANamelessFileIsSavedUnderTheClockWithItsExtension) {
  // Fixes the time before the download starts, since the file's name is built from its
  // milliseconds.
  ManualClock clock(QDateTime::fromMSecsSinceEpoch(1700000000000));
  const QString path = serveFile("x.pdf", "%PDF");
  auto task = downloads->downloadFileDirectly(fileMessage(path, std::nullopt));
  (void)task;
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<DownloadCompleteDialog*>() != nullptr; }));
  // The dialog is still open here, so the file has its final name before the user confirms.
  EXPECT_EQ(saved(), QStringList{"file_1700000000000.pdf"});
  navigator->findChild<DownloadCompleteDialog*>()->okButton()->click();
}

TEST_F(Downloads, AnAddressThatArrivesWithASecondReloadIsWaitedFor) {
  ManualClock clock;
  LogCapture log;
  const QString path = serveFile("late.pdf", "late bytes");
  // Until two reloads have been counted, the message is found but has no address; from then on it
  // has one. `loads` is raised by the fixture's loadMessages hook.
  finder = [&](qint64 id) -> std::optional<messageModel> {
    if (loads < 2) return messageModel{.messageId = id, .fileName = "late.pdf"};
    return fileMessage(path, "late.pdf", id);
  };
  auto task = downloads->downloadFileDirectly(messageModel{.messageId = 41, .fileName = "late.pdf"});
  QCoreApplication::processEvents();
  EXPECT_EQ(noticeTexts(), QStringList{"Syncing file..."});
  // The first wait is exactly one second: nothing is reloaded at 999 ms, and the next millisecond
  // brings the first reload. The second wait takes two seconds.
  clock.advance(std::chrono::milliseconds(999));
  EXPECT_EQ(loads, 0);
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(loads, 1);
  clock.advance(std::chrono::seconds(2));
  EXPECT_EQ(loads, 2);
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<DownloadCompleteDialog*>() != nullptr; }));
  EXPECT_TRUE(log.containsInOrder({"⏳ Retry 1: URL still empty", "✅ File URL found on attempt 2"}));
  EXPECT_EQ(noticeTexts(), (QStringList{"Syncing file...", "Downloading..."}));
  EXPECT_EQ(saved(), QStringList{"late.pdf"});
  navigator->findChild<DownloadCompleteDialog*>()->okButton()->click();
}

TEST_F(Downloads, AnAddressThatNeverArrivesEndsAfterThreeAttempts) {
  ManualClock clock;
  LogCapture log;
  // No finder is set, so the fixture's hook finds no message at any attempt, and the log says so.
  auto task = downloads->downloadFileDirectly(messageModel{.messageId = 41, .fileName = "gone.pdf"});
  // Six seconds cover all three waits: one and two seconds, as in the test above, and up to three
  // for the last. They pass one at a time because each wait begins only after the reload before
  // it; a single jump of six seconds could run ahead of waits not yet started.
  for (int second = 0; second < 6; ++second) {
    QCoreApplication::processEvents();
    clock.advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_EQ(loads, 3);
  EXPECT_TRUE(noticed("File not available. Please try again.", NoticeKind::Failure));
  EXPECT_TRUE(log.containsInOrder({"Message not found in retry 1", "⏳ Retry 1: URL still empty",
                                   "Message not found in retry 3", "⏳ Retry 3: URL still empty"}));
  EXPECT_TRUE(saved().isEmpty());
}

TEST_F(Downloads, FailuresSayWhyAndLeaveNoFileAndNoId) {
  const QString path = serveFile("report.pdf", "bytes");
  struct Case {
    const char* what;
    std::function<void()> spoil;
    const char* notice;
  };
  // The 404 case injects nothing and asks for a path the backend doesn't have. The dropped
  // connection is repeated with always(), so a second attempt by the network layer can't succeed
  // and hide the failure.
  const Case cases[] = {
      {"500", [&] { backend().injectFault(path, fake::Fault::answer(500)); }, "Download failed: 500"},
      {"404", [&] {}, "Download failed: 404"},
      {"dropped", [&] { backend().injectFault(path, fake::Fault::dropConnection().always()); }, "Download error: "},
  };
  for (const Case& c : cases) {
    notices.clear();
    c.spoil();
    const QString address = std::string_view(c.what) == "404" ? "/files/chat/none.pdf" : path;
    EXPECT_FALSE(download(fileMessage(address))) << c.what;
    // Clears the faults before the next case; the one set with always() would otherwise also break
    // the late answer at the end.
    backend().clearFaults();
    ASSERT_EQ(notices.size(), 2) << c.what;
    // Only the beginning is compared, because the text after "Download error: " depends on the
    // network layer.
    EXPECT_TRUE(notices[1].first.startsWith(QString::fromUtf8(c.notice))) << c.what << notices[1].first.toStdString();
    EXPECT_EQ(notices[1].second, NoticeKind::Failure) << c.what;
    EXPECT_TRUE(saved().isEmpty()) << c.what;
    EXPECT_FALSE(downloads->isDownloaded(41)) << c.what;
  }
  // A late answer is still a download.
  backend().injectFault(path, fake::Fault::delayed(std::chrono::milliseconds(300)));
  EXPECT_TRUE(download(fileMessage(path)));
  EXPECT_EQ(saved(), QStringList{"report.pdf"});
}

// A name with a bidirectional override is saved and shown without it, so it
// reads as what it is; a name too long to save is shortened, keeping its
// extension; a folder that takes no file says so as a download error.
TEST_F(Downloads, NamesAreSavedAsTheyReadAndAsTheyFit) {
  const QString path = serveFile("x.exe", "MZ");
  // U+202E turns the letters after it around, so this name would be shown as exe.jpg while being a
  // program.
  ASSERT_TRUE(download(fileMessage(path, QStringLiteral("\u202Egpj.exe"), 41)));
  EXPECT_EQ(saved(), QStringList{"gpj.exe"});
  EXPECT_EQ(lastDialogText, "File downloaded successfully to:\n\u2068" + folder().filePath("gpj.exe") + "\u2069");

  ASSERT_TRUE(download(fileMessage(path, QString(300, u'n') + QStringLiteral(".pdf"), 42)));
  // 251 letters and the four characters of ".pdf" make 255, the usual limit for a file name. The
  // first file is still in the folder, hence contains().
  EXPECT_TRUE(saved().contains(QString(251, u'n') + ".pdf")) << saved().join(", ").toStdString();
  EXPECT_TRUE(downloads->isDownloaded(42));

  // A file where the folder should be (tests may run as root, whom a
  // read-only folder would not stop).
  notices.clear();
  // The path is kept first, because the folder is about to be replaced by a file of the same name.
  const QString downloadsPath = folder().path();
  ASSERT_TRUE(folder().removeRecursively());
  QFile blocker(downloadsPath);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  EXPECT_FALSE(download(fileMessage(path, QStringLiteral("later.pdf"), 43)));
  // The folder is put back before the notices are checked, so a failed check there still leaves it
  // in place for the teardown.
  ASSERT_TRUE(blocker.remove());
  ASSERT_TRUE(QDir().mkpath(downloadsPath));
  ASSERT_EQ(notices.size(), 2);
  EXPECT_TRUE(notices[1].first.startsWith("Download error: ")) << notices[1].first.toStdString();
  EXPECT_FALSE(downloads->isDownloaded(43));
}

// A disk that fills up while the file arrives: the notice gives the system's
// reason, and neither a file nor an id is left behind.
TEST_F(Downloads, ADiskThatFillsUpMidwaySaysWhy) {
  const QString path = serveFile("large.pdf", QByteArray(300 * 1024, 'l'));
  FileSizeLimit disk;
  // The limit is 102410 bytes and the file has 307200, so the first part is written before the
  // disk refuses more.
  disk.refuseBeyond(100 * 1024 + 10);
  const bool completed = download(fileMessage(path, QStringLiteral("large.pdf")));
  // The result is kept in a variable so that the limit is lifted before the first check reports
  // anything.
  disk.allow();
  EXPECT_FALSE(completed);
  ASSERT_EQ(notices.size(), 2);
  // The expected text is built from EFBIG and not written out, because its wording differs between
  // systems and languages.
  EXPECT_EQ(notices[1].first, QStringLiteral("Download error: ") + QString::fromLocal8Bit(std::strerror(EFBIG)));
  EXPECT_EQ(notices[1].second, NoticeKind::Failure);
  EXPECT_TRUE(saved().isEmpty());
  EXPECT_FALSE(downloads->isDownloaded(41));
}

TEST_F(Downloads, WithoutADownloadsFolderNothingIsFetched) {
  fakes.standardFolders->hasDownloads = false;
  const QString path = serveFile("report.pdf", "bytes");
  EXPECT_FALSE(download(fileMessage(path)));
  EXPECT_TRUE(noticed("Cannot access downloads folder", NoticeKind::Failure));
  // No request was sent, so the folder is checked before the network is used.
  EXPECT_TRUE(sentTo(path).empty());
}

// An account without a Downloads folder gets one, as the desktop would make it.
TEST_F(Downloads, AMissingDownloadsFolderIsMadeAndTheFileSavedThere) {
  // Neither "home" nor "Downloads" exists yet, so both levels have to be made.
  fakes.standardFolders->downloadsName = QStringLiteral("home/Downloads");
  ASSERT_FALSE(folder().exists());
  ASSERT_TRUE(download(fileMessage(serveFile("report.pdf", "bytes"))));
  EXPECT_EQ(saved(), QStringList{"report.pdf"});
  EXPECT_EQ(bytesOf("report.pdf"), "bytes");
  EXPECT_TRUE(noticed("Downloading...", NoticeKind::Success));
}

TEST_F(Downloads, ADownloadsFolderThatCannotBeMadeIsSaidSo) {
  // With a file named "home", no folder can be made beneath it. The user gets the same notice as
  // when there is no Downloads folder at all.
  QFile blocker(QDir(fakes.standardFolders->rootFolder()).filePath("home"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder's parent would be
  blocker.close();
  fakes.standardFolders->downloadsName = QStringLiteral("home/Downloads");
  const QString path = serveFile("report.pdf", "bytes");
  EXPECT_FALSE(download(fileMessage(path)));
  EXPECT_TRUE(noticed("Cannot access downloads folder", NoticeKind::Failure));
  EXPECT_TRUE(sentTo(path).empty());
}

// A server that promises a megabyte and breaks off after a few kilobytes.
TEST_F(Downloads, ATornTransferLeavesNoPartialFile) {
  // The server lives in the test's own thread, so its handlers run only while download() keeps the
  // event loop going. listen() without a port lets the system pick a free one.
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
      socket->readAll();
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Length: 1048576\r\n\r\n");
      socket->write(QByteArray(8192, 'x'));
      socket->flush();
      // Qt sends what is still buffered before it closes, so the client gets the header and 8192
      // of the promised 1048576 bytes and then the end of the connection.
      socket->disconnectFromHost();
    });
  });
  const QString address = QStringLiteral("http://localhost:%1/big.pdf").arg(server.serverPort());
  EXPECT_FALSE(download(fileMessage(address, "big.pdf")));
  ASSERT_EQ(notices.size(), 2);
  EXPECT_TRUE(notices[1].first.startsWith("Download error: ")) << notices[1].first.toStdString();
  EXPECT_TRUE(saved().isEmpty());
  EXPECT_FALSE(downloads->isDownloaded(41));
}

TEST_F(Downloads, ATransferThatStallsIsGivenUp) {
  ManualClock clock;
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  bool answered = false;
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
    QTcpSocket* socket = server.nextPendingConnection();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &answered] {
      socket->readAll();
      // Four of 100 promised bytes, and the socket stays open: the network reports no error, so
      // only the limit on silence can end this download.
      socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf");
      answered = true;
    });
  });
  const QString address = QStringLiteral("http://localhost:%1/slow.pdf").arg(server.serverPort());
  auto task = downloads->downloadFileDirectly(fileMessage(address, "slow.pdf"));
  ASSERT_TRUE(waitUntil([&] { return answered; }));
  // Lets the download take in those bytes before time moves, so that the limit counts from them.
  QCoreApplication::processEvents();
  clock.advance(MessageDownloads::kQuietLimit);
  ASSERT_TRUE(waitUntil([&] { return notices.size() == 2; }));
  EXPECT_TRUE(notices[1].first.startsWith("Download error: TimeoutException")) << notices[1].first.toStdString();
  EXPECT_TRUE(saved().isEmpty());
}

TEST_F(Downloads, TwoConversationsKeepEachOthersIds) {
  // This local hides the fixture's partner id of the same name; hooks() still reads the member.
  // Both objects exist before either one downloads, so the second has to keep an id that was
  // stored after it was made.
  auto* other = new MessageDownloads(hooks(), screen);
  const QString first = serveFile("one.pdf", "1");
  const QString second = serveFile("two.pdf", "2");
  ASSERT_TRUE(download(fileMessage(first, "one.pdf", 1)));
  // download() works on `downloads`, so the swap makes the second object do the next one.
  std::swap(downloads, other);
  ASSERT_TRUE(download(fileMessage(second, "two.pdf", 2)));
  const QStringList stored = store->getStringList("downloaded_message_ids").value_or(QStringList());
  EXPECT_EQ(stored, (QStringList{"1", "2"}));
}

TEST_F(Downloads, TwoDownloadsAtOnceNeverShareAName) {
  const QString path = serveFile("same.pdf", "same");
  // Holds back both answers, so the second download starts before the first has saved its file;
  // looking for a free name early on would give both the same one.
  backend().injectFault(path, fake::Fault::delayed(std::chrono::milliseconds(200)).times(2));
  auto first = downloads->downloadFileDesktop(fileMessage(path, "same.pdf", 1), path);
  auto second = downloads->downloadFileDesktop(fileMessage(path, "same.pdf", 2), path);
  // Two dialogs are open at once, while download() handles a single one, so the tasks are started
  // by hand here.
  ASSERT_TRUE(waitUntil([&] { return navigator->findChildren<DownloadCompleteDialog*>().size() == 2; }));
  // Which download gets the plain name is left open; what counts is that two files exist.
  EXPECT_EQ(saved(), (QStringList{"same (1).pdf", "same.pdf"}));
  for (auto* dialog : navigator->findChildren<DownloadCompleteDialog*>()) dialog->okButton()->click();
}
