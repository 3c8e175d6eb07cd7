// The forward loop against the fake backend: every selected message to every
// target, one request at a time, texts sent again and files fetched and
// uploaded again, then one notice, a reload and the selection emptied.
#include <QDir>
#include <QFileInfo>

#include "files/private_temp_folder.h"
#include "forward_fixture.h"
#include "multipart_form.h"
#include "support/log_capture.h"

namespace {

// Compared byte for byte with the uploaded part, so a copy changed between fetch and upload would
// show.
const QByteArray kReport = QByteArrayLiteral("%PDF-1.4 quarterly figures");

// Adds run() to the shared fixture: it stores the conversation and the selected ids, starts the
// loop for the given targets and waits for its outcome. Tests that must act while the loop is
// running, or change the context, call performForward() themselves.
class ForwardLoop : public ForwardTest {
 protected:
  std::optional<MessageForwarding::Outcome> run(const QList<ForwardTarget>& targets, const MessageList& list,
                                                const QStringList& ids) {
    messages = list;
    selected = ids;
    return awaitTask(MessageForwarding::performForward(context(), targets));
  }
};

TEST_F(ForwardLoop, SendsEveryMessageToEveryTargetInTurn) {
  // The stored text holds a backslash and an n, two characters. The copy is expected to hold a
  // real line break, which the JSON body then writes as \n again.
  const MessageList list{textMessage(41, QStringLiteral("Agenda:\\nitem one")),
                         fileMessage(42, QStringLiteral("report.pdf"), QStringLiteral("DOCUMENT"),
                                     QStringLiteral("application/pdf"), kReport),
                         textMessage(43, QStringLiteral("not selected"))};
  const QString caption = QStringLiteral("FYI");
  // The selection's order is the order of tapping; the copies keep the conversation's.
  const auto outcome = run({target(priya, QStringLiteral("USER"), QStringLiteral("Priya Nair"), caption),
                            target(group, QStringLiteral("GROUP"), QStringLiteral("Weekend Trip"), caption)},
                           list, {"42", "41"});

  ASSERT_TRUE(outcome);
  // Successes count copies: two messages to two chats make four.
  EXPECT_EQ(outcome->successes, 4);
  EXPECT_EQ(outcome->failures, 0);
  const std::vector<fake::RecordedRequest> sent = forwardRequests();
  // A text costs one request and a file two, a fetch and an upload, so each chat takes three and
  // both take six. The file is fetched anew for the second chat.
  ASSERT_EQ(sent.size(), 6u);
  const QString filePath = *list[1]->filePath;
  EXPECT_EQ(pathsOf(sent), (QStringList{"/api/message/send-text", filePath, "/api/message/send-file",
                                        "/api/message/send-text", filePath, "/api/message/send-file"}));

  // Compared as bytes, so the key order counts: the target's own id comes before the other, empty
  // one. The caption follows the text after a blank line.
  EXPECT_EQ(sent[0].body, QByteArray(R"({"messageText":"Agenda:\nitem one\n\nFYI","chatType":"USER","receiverId":")") +
                              priya.toUtf8() + QByteArray(R"(","groupId":""})"));
  EXPECT_EQ(sent[3].body, QByteArray(R"({"messageText":"Agenda:\nitem one\n\nFYI","chatType":"GROUP","groupId":")") +
                              group.toUtf8() + QByteArray(R"(","receiverId":""})"));

  // The file is fetched without a token, over HTTPS.
  for (const size_t fetch : {size_t(1), size_t(4)}) {
    EXPECT_EQ(sent[fetch].method, QStringLiteral("GET"));
    EXPECT_EQ(sent[fetch].scheme, QStringLiteral("https"));
    EXPECT_FALSE(sent[fetch].hasHeader("Authorization"));
  }
  // Kept as ordered pairs because the order of the form's fields is checked too. The caption alone
  // is the file's text, and the DOCUMENT named report.pdf goes as "pdf".
  const std::vector<std::pair<QString, QString>> toPriya{
      {"SenderId", me}, {"MessageText", caption}, {"MessageType", "pdf"}, {"ReceiverId", priya}, {"GroupId", ""}};
  const std::vector<std::pair<QString, QString>> toGroup{
      {"SenderId", me}, {"MessageText", caption}, {"MessageType", "pdf"}, {"GroupId", group}, {"ReceiverId", ""}};
  // Positions 2 and 5 are the uploads, the last of each chat's three requests.
  for (const auto& [index, fields] : {std::pair{size_t(2), toPriya}, std::pair{size_t(5), toGroup}}) {
    const fake::MultipartForm form = fake::MultipartForm::read(sent[index]);
    EXPECT_EQ(form.fields, fields);
    const fake::FilePart* file = form.file(QStringLiteral("File"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->fileName, QStringLiteral("report.pdf"));
    EXPECT_EQ(file->data, kReport);
  }

  // With no failure the notice counts chats, so it says 2 and not the 4 copies.
  EXPECT_EQ(notices, (std::vector<Notice>{{QStringLiteral("✓ Forwarded to 2 chat(s)"), NoticeKind::Success}}));
  // The reload, the callback and the clearing happen once per run, not once per copy.
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(messageSentCalls, 1);
  EXPECT_EQ(selectionClears, 1);
  // Nothing fetched stays behind.
  EXPECT_TRUE(QDir(PrivateTempFolder::instance().path().value_or(QString()))
                  .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

TEST_F(ForwardLoop, WithoutACaptionATextArrivesUnchangedAndAFileKeepsItsText) {
  const MessageList list{textMessage(51, QStringLiteral("Two\\r\\nlines")),
                         fileMessage(52, QStringLiteral("photo.jpg"), QStringLiteral("IMAGE"),
                                     QStringLiteral("image/jpeg"), QByteArrayLiteral("\xFF\xD8\xFFjpeg"))};
  // The target's chat type is empty here, and the body below shows that it is sent as USER.
  ASSERT_TRUE(run({target(rahul, QString(), QStringLiteral("Rahul Verma"))}, list, {"51", "52"}));
  const std::vector<fake::RecordedRequest> sent = forwardRequests();
  // The text, the fetch and the upload, which makes sent[2] the form.
  ASSERT_EQ(sent.size(), 3u);
  // A stored \r\n, written out as four characters, arrives as a single line break.
  EXPECT_EQ(sent[0].body, QByteArray(R"({"messageText":"Two\nlines","chatType":"USER","receiverId":")") +
                              rahul.toUtf8() + QByteArray(R"(","groupId":""})"));
  const fake::MultipartForm form = fake::MultipartForm::read(sent[2]);
  // Without a caption the form's text is not left empty.
  EXPECT_EQ(form.field(QStringLiteral("MessageText")), QStringLiteral("photo.jpg"));
  EXPECT_EQ(form.field(QStringLiteral("MessageType")), QStringLiteral("image"));
  EXPECT_EQ(notices, (std::vector<Notice>{{QStringLiteral("✓ Forwarded to 1 chat(s)"), NoticeKind::Success}}));
}

// A copy that fails counts, and the loop goes on with the next one.
struct FailureCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // Runs before the loop and gets both the backend and the messages, so a row can either inject a
  // fault or damage a message.
  std::function<void(fake::FakeBackend&, MessageList&)> spoil;
  // Successes and failures count copies and add up to 4 in every row: two messages to two chats.
  int successes;
  int failures;
  QString requests;  // "text", "fetch", "upload" in order
  QString logged;    // a line the failure leaves in the log, or ""
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class ForwardFailure : public ForwardLoop, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ForwardFailure, IsCountedAndTheRestIsStillSent) {
  // Created before the run, so that lines written during it are caught.
  LogCapture log;
  // The file stands before the text, so when the file fails there is still a copy for the same
  // chat that has to go out.
  MessageList list{fileMessage(61, QStringLiteral("minutes.docx"), QStringLiteral("DOCUMENT"),
                               QStringLiteral("application/msword"), QByteArrayLiteral("PK word")),
                   textMessage(62, QStringLiteral("Please read"))};
  GetParam().spoil(backend(), list);
  const auto outcome = run({target(priya, QStringLiteral("USER"), QStringLiteral("Priya Nair")),
                            target(group, QStringLiteral("GROUP"), QStringLiteral("Weekend Trip"))},
                           list, {"61", "62"});

  ASSERT_TRUE(outcome);
  EXPECT_EQ(outcome->successes, GetParam().successes);
  EXPECT_EQ(outcome->failures, GetParam().failures);
  // The requests as a list of kinds, with repeated fetches folded together: fetch,fetch,text is
  // recorded as fetch,text. Any path that is not one of the two send paths counts as a fetch.
  QStringList kinds;
  for (const fake::RecordedRequest& request : forwardRequests()) {
    const QString kind = request.path.endsWith(QLatin1String("send-text"))   ? QStringLiteral("text")
                         : request.path.endsWith(QLatin1String("send-file")) ? QStringLiteral("upload")
                                                                             : QStringLiteral("fetch");
    // Qt tries a fetch whose connection drops again by itself.
    if (kind != QLatin1String("fetch") || kinds.isEmpty() || kinds.back() != kind) kinds.append(kind);
  }
  EXPECT_EQ(kinds.join(QLatin1Char(',')), GetParam().requests);
  const QString expected =
      QStringLiteral("Forwarded: %1, Failed: %2").arg(GetParam().successes).arg(GetParam().failures);
  // Every row has at least one failure, so the notice is always the warning with both counts, even
  // when nothing went.
  EXPECT_EQ(notices, (std::vector<Notice>{{expected, NoticeKind::Warning}}));
  // A reload and the opener's callback follow only when something went.
  EXPECT_EQ(reloads, GetParam().successes > 0 ? 1 : 0);
  EXPECT_EQ(messageSentCalls, GetParam().successes > 0 ? 1 : 0);
  // The selection is emptied even when all four copies failed.
  EXPECT_EQ(selectionClears, 1);
  // An empty string means that the log is not checked, not that it must be silent.
  if (!GetParam().logged.isEmpty()) {
    EXPECT_TRUE(log.anyContains(GetParam().logged));
  }
  EXPECT_TRUE(QDir(PrivateTempFolder::instance().path().value_or(QString()))
                  .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The copies run in this order: file to Priya, text to Priya, file to the group, text to the
// group. A file that gets through shows as "fetch,upload", and one that fails at the fetch as
// "fetch" alone, so the request string tells where the loop gave up on a copy.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ForwardFailure,
    ::testing::Values(
        FailureCase{"text_refused_in_the_middle",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // The fault hits one text, Priya's. The group's file and text after it still
                      // go, which leaves 3 of 4.
                      backend.injectFault(QStringLiteral("/api/message/send-text"),
                                          fake::Fault::answer(500, R"({"message":"Server busy"})"));
                    },
                    3, 1, "fetch,upload,text,fetch,upload,text", ""},
        FailureCase{"file_gone",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // Only the first fetch is answered with 404. Priya's copy ends there without
                      // an upload, while the group's fetch succeeds.
                      backend.injectFault(QStringLiteral("/files/*"), fake::Fault::answer(404).times(1));
                    },
                    3, 1, "fetch,text,fetch,upload,text", ""},
        FailureCase{"fetch_dropped",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // Both fetches fail, so neither file is uploaded and just the two texts
                      // arrive.
                      backend.injectFault(QStringLiteral("/files/*"), fake::Fault::dropConnection().always());
                    },
                    2, 2, "fetch,text,fetch,text", "Download error: "},
        FailureCase{"upload_refused",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // The status is 200, so the copy counts as failed because of the body's
                      // success member alone.
                      backend.injectFault(QStringLiteral("/api/message/send-file"),
                                          fake::Fault::answer(200, R"({"success":false,"message":"Too large"})"));
                    },
                    3, 1, "fetch,upload,text,fetch,upload,text", ""},
        FailureCase{"upload_answer_malformed",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // The upload itself was made, but an answer that cannot be read counts as a
                      // failure.
                      backend.injectFault(QStringLiteral("/api/message/send-file"), fake::Fault::malformedJson());
                    },
                    3, 1, "fetch,upload,text,fetch,upload,text", ""},
        FailureCase{"file_without_address",
                    [](fake::FakeBackend&, MessageList& messages) { messages[0]->filePath.reset(); }, 2, 2, "text,text",
                    ""},
        FailureCase{"everything_refused",
                    [](fake::FakeBackend& backend, MessageList&) {
                      // Both send paths fail every time while the file can still be fetched, so
                      // the request order is that of a full run. With 0 successes neither a reload
                      // nor the callback may follow.
                      backend.injectFault(QStringLiteral("/api/message/send-text"), fake::Fault::answer(500).always());
                      backend.injectFault(QStringLiteral("/api/message/send-file"), fake::Fault::answer(500).always());
                    },
                    0, 4, "fetch,upload,text,fetch,upload,text", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ForwardLoop, AFileCannotBeSentWithoutTheSignedInUser) {
  LogCapture log;
  messages = {
      fileMessage(71, QStringLiteral("a.pdf"), QStringLiteral("DOCUMENT"), QStringLiteral("application/pdf"), kReport)};
  MessageForwarding::Context noUser = context();
  // Only the user's id is taken away; the rest of the context stays as in the other tests.
  noUser.currentUserId.reset();
  // Set after context() was called and still expected to count, so the context must not hold an
  // earlier copy of the selection.
  selected = {"71"};
  const auto outcome = awaitTask(
      MessageForwarding::performForward(noUser, {target(priya, QStringLiteral("USER"), QStringLiteral("Priya"))}));
  ASSERT_TRUE(outcome);
  // The missing user is counted as a failed copy and logged; it does not end the run without an
  // outcome.
  EXPECT_EQ(outcome->failures, 1);
  // The copy fails before the file is even fetched.
  EXPECT_TRUE(forwardRequests().empty());
  EXPECT_TRUE(log.anyContains(QStringLiteral("Forward error: Exception: ")));
}

TEST_F(ForwardLoop, ASelectionOutsideTheListDoesNothing) {
  const auto outcome = run({target(priya, QStringLiteral("USER"), QStringLiteral("Priya"))},
                           {textMessage(81, QStringLiteral("hi"))}, {"999"});
  // No outcome at all, which differs from an outcome with zero counts: there is no notice, and the
  // selection stays as it was.
  EXPECT_FALSE(outcome);
  EXPECT_TRUE(forwardRequests().empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(selectionClears, 0);
  EXPECT_EQ(reloads, 0);
}

TEST_F(ForwardLoop, ReportsNothingToAScreenThatClosedMeanwhile) {
  // The delay keeps the request open long enough for the screen to be removed while the copy is
  // under way.
  backend().injectFault(QStringLiteral("/api/message/send-text"), fake::Fault::delayed(std::chrono::milliseconds(200)));
  messages = {textMessage(91, QStringLiteral("hi"))};
  selected = {"91"};
  // The task is held and not awaited at once, because the screen has to close between its start
  // and its end.
  auto task =
      MessageForwarding::performForward(context(), {target(priya, QStringLiteral("USER"), QStringLiteral("P"))});
  // Waiting for the recorded request makes sure that the copy has begun; removing the screen
  // sooner would test a forward that never sent anything.
  ASSERT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/message/send-text")).empty(); }));
  navigator->remove(conversation);
  const auto outcome = awaitTask(std::move(task));
  ASSERT_TRUE(outcome);
  // The copy under way still went; the closed screen hears nothing of it.
  EXPECT_EQ(outcome->successes, 1);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(selectionClears, 0);
}

}  // namespace
