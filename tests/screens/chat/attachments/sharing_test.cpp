// Sharing messages through the share sheet: a file fetched over HTTPS into
// the private folder, texts as text, several messages joined.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "attachments_fixture.h"
#include "chat/attachments/message_sharing.h"
#include "files/private_temp_folder.h"

namespace {

// Runs MessageSharing against a fake share sheet that records each request, so a test can look at
// what would have been handed to the system.
class Sharing : public AttachmentsTest {
 protected:
  void SetUp() override {
    // The base must be set up first, because the hooks and the screen used on the next line come
    // from it.
    AttachmentsTest::SetUp();
    sharing = new MessageSharing(hooks(), screen);
  }
  // Reads through `fakes` on each call, so after a test has registered new fakes it looks at the
  // new sheet and not the old one.
  const QList<platform::ShareRequest>& shared() const { return fakes.shareSheet->shared; }

  MessageSharing* sharing = nullptr;
};

}  // namespace

TEST_F(Sharing, AFileIsFetchedOverHttpsIntoThePrivateFolder) {
  const QString path = serveFile("plan.pdf", "%PDF plan");
  // Has to be set before the share starts, since the sheet's answer decides whether the fetched
  // file is kept.
  fakes.shareSheet->result = platform::ShareResult::Dismissed;
  QString sharedFile;
  QByteArray sharedBytes;
  // The address is given with the backend's plain HTTP base and the name with a leading "../". The
  // checks below expect the request to go out over HTTPS and the name to be reduced to "plan.pdf".
  awaitTask(sharing->shareMessage(messageModel{.messageId = 5,
                                               .storedMessageText = "the plan",
                                               .fileName = "../plan.pdf",
                                               .filePath = backend().httpBaseUrl() + path}));
  ASSERT_EQ(shared().size(), 1);
  const platform::ShareRequest& request = shared().first();
  EXPECT_EQ(request.subject, "plan.pdf");
  EXPECT_EQ(request.text, "the plan");
  ASSERT_EQ(request.files.size(), 1);
  sharedFile = request.files.first();
  EXPECT_EQ(QFileInfo(sharedFile).fileName(), "plan.pdf");
  // The slash is part of the prefix, so a neighbouring folder whose name merely begins the same
  // way does not pass.
  EXPECT_TRUE(sharedFile.startsWith(*PrivateTempFolder::instance().path() + '/'));
  // A dismissed sheet leaves nothing behind.
  EXPECT_FALSE(QFileInfo::exists(sharedFile));
  const auto requests = sentTo(path);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].scheme, "https");
  // The dismissal itself adds no notice.
  EXPECT_EQ(noticeTexts(), QStringList{"Preparing file..."});
}

TEST_F(Sharing, AFileHandedOnStaysUntilTheFolderGoes) {
  const QString path = serveFile("plan.pdf", "%PDF plan");
  // The address is a bare path here, so the host has to be supplied by the sharing code. The
  // sheet's result is left as the fake sets it, and the file must outlive the finished task so
  // that its receiver can still read it.
  awaitTask(sharing->shareMessage(messageModel{.messageId = 5, .fileName = "plan.pdf", .filePath = path}));
  ASSERT_EQ(shared().size(), 1);
  const QString file = shared().first().files.first();
  EXPECT_TRUE(shared().first().text.isEmpty());
  QFile read(file);
  ASSERT_TRUE(read.open(QIODevice::ReadOnly));
  EXPECT_EQ(read.readAll(), "%PDF plan");
  PrivateTempFolder::instance().clear();
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(Sharing, TextsAndTheirFailures) {
  // An empty `shared` means the sheet must not open, and an empty `notice` means no notice may
  // appear.
  struct Case {
    const char* what;
    QList<messageModel> messages;
    std::optional<std::pair<QString, QString>> shared;  // text, subject
    std::optional<std::pair<QString, NoticeKind>> notice;
  };
  // The first stored text holds a backslash and an "n" as two characters, and is shared with a
  // real line break. Several messages are joined by a blank line, and those without text are
  // skipped: "first", nothing and "third" give "first\n\nthird". The third one's file is not
  // fetched in that case. One message and several also differ in subject and in the warning shown
  // when there is no text.
  const QList<Case> cases = {
      {"one text",
       {messageModel{.messageId = 1, .storedMessageText = "hello\\nthere"}},
       std::pair<QString, QString>{"hello\nthere", "Shared Message"},
       std::nullopt},
      {"one empty text",
       {messageModel{.messageId = 1, .storedMessageText = ""}},
       std::nullopt,
       std::pair{QStringLiteral("Nothing to share"), NoticeKind::Warning}},
      {"a file without an address shares its text",
       {messageModel{.messageId = 1, .storedMessageText = "doc.pdf", .messageType = "DOCUMENT"}},
       std::pair<QString, QString>{"doc.pdf", "Shared Message"},
       std::nullopt},
      {"three, one without text",
       {messageModel{.messageId = 1, .storedMessageText = "first"}, messageModel{.messageId = 2},
        messageModel{.messageId = 3, .storedMessageText = "third", .fileName = "a.pdf", .filePath = "/files/a.pdf"}},
       std::pair<QString, QString>{"first\n\nthird", "Shared Messages"},
       std::nullopt},
      {"two without text",
       {messageModel{.messageId = 1}, messageModel{.messageId = 2, .storedMessageText = ""}},
       std::nullopt,
       std::pair{QStringLiteral("No text to share"), NoticeKind::Warning}},
      {"a file that cannot be fetched",
       {messageModel{.messageId = 1, .fileName = "gone.pdf", .filePath = "/files/chat/gone.pdf"}},
       std::nullopt,
       std::pair{QStringLiteral("Could not prepare file for sharing"), NoticeKind::Failure}},
  };
  for (const Case& c : cases) {
    // Both lists keep growing from share to share, so they are emptied before each row.
    notices.clear();
    fakes.shareSheet->shared.clear();
    awaitTask(sharing->shareMessages(c.messages));
    if (c.shared) {
      ASSERT_EQ(shared().size(), 1) << c.what;
      EXPECT_EQ(shared().first().text, c.shared->first) << c.what;
      EXPECT_EQ(shared().first().subject, c.shared->second) << c.what;
      EXPECT_TRUE(shared().first().files.isEmpty()) << c.what;
    } else {
      EXPECT_TRUE(shared().isEmpty()) << c.what;
    }
    // Looks for the notice among others, because fetching a file also puts up "Preparing file...".
    if (c.notice)
      EXPECT_TRUE(notices.contains(*c.notice)) << c.what;
    else
      EXPECT_TRUE(notices.isEmpty()) << c.what;
  }
}

TEST_F(Sharing, WithoutAShareSheetTheFailureIsShown) {
  ServiceRegistry::instance().clear();
  awaitTask(sharing->shareMessage(messageModel{.messageId = 1, .storedMessageText = "hi"}));
  ASSERT_EQ(notices.size(), 1);
  EXPECT_TRUE(notices[0].first.startsWith("Error sharing: "));
  EXPECT_EQ(notices[0].second, NoticeKind::Failure);
  // The registry is shared by the whole process, so the fakes are put back after being cleared.
  fakes = registerFakeFacilities();
}

TEST_F(Sharing, TheShareSheetIsFoundAgainAfterTheFileArrives) {
  const QString path = serveFile("plan.pdf", "%PDF plan");
  // A QCoro task starts running when it is called and returns at its first real wait. The fetch is
  // therefore under way while the lines below swap the facilities, and awaitTask runs the rest.
  QCoro::Task<> sharingFile =
      sharing->shareMessage(messageModel{.messageId = 5, .fileName = "plan.pdf", .filePath = path});
  // The facilities are replaced while the file is on its way: the sheet that
  // was registered when the share began is gone.
  ServiceRegistry::instance().clear();
  fakes = registerFakeFacilities();
  awaitTask(std::move(sharingFile));
  // The request must reach the new sheet, so the sharing code has to look the sheet up after the
  // fetch; a pointer taken before the wait would miss it.
  ASSERT_EQ(shared().size(), 1);
  EXPECT_EQ(QFileInfo(shared().first().files.first()).fileName(), "plan.pdf");
  PrivateTempFolder::instance().clear();
}

TEST_F(Sharing, AShareSheetGoneWhileTheFileArrivesIsAFailure) {
  const QString path = serveFile("plan.pdf", "%PDF plan");
  QCoro::Task<> sharingFile =
      sharing->shareMessage(messageModel{.messageId = 5, .fileName = "plan.pdf", .filePath = path});
  ServiceRegistry::instance().clear();
  awaitTask(std::move(sharingFile));
  // The fetch had already begun, so its notice comes first and the missing sheet is reported
  // afterwards.
  EXPECT_EQ(noticeTexts(), (QStringList{"Preparing file...", "Error sharing: no share sheet on this computer"}));
  fakes = registerFakeFacilities();
}
