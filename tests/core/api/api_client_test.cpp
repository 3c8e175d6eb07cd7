/*
 * Runs the client's request pipeline against a fake backend and checks both ends of it: what the
 * caller gets back or sees raised, and which requests the backend recorded. A typical test signs
 * in so that the store holds a token, plants an answer for a path, awaits the call and then reads
 * the records with sentTo. A planted answer serves one request unless times() or always() extends
 * it, so the repeat after a 401 normally reaches the backend's own service. The HTTP client is
 * shared with the code under test, so a setting changed on it has to be put back.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTemporaryDir>

#include "api/api_client.h"
#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "config/app_config.h"
#include "core/api/api_paths.h"
#include "path_fault.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/http.h"
#include "support/log.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

using fake::Fault;

namespace {

class ApiClientTest : public ClientTest {
 protected:
  // Calls take this full address, while injectFault and sentTo take the bare path.
  QString url(const QString& path) const { return config::backendBaseUrl() + path; }

  // The failure text `task` raises, or "" when it raises nothing.
  static FailureReport failureReportOf(QCoro::Task<QJsonValue> task) {
    // awaitTask rethrows what the task raised, so one catch of std::exception covers the
    // pipeline's failures whatever their class.
    try {
      awaitTask(std::move(task));
    } catch (const std::exception& error) {
      return failureReport(error);
    }
    // An empty report stands for success. It can't be confused with a failure that has an empty
    // body, since that one still reads "Exception: ".
    return {};
  }
  static QString failureOf(QCoro::Task<QJsonValue> task) { return failureReportOf(std::move(task)).text; }

  // The file is flushed and closed when the function returns, so the caller can upload from the
  // path at once.
  QString writeFile(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

 private:
  // Deleted with the fixture object, which gtest creates anew for each test, so files of the same
  // name in two tests don't meet.
  QTemporaryDir m_files;
};

}  // namespace

TEST_F(ApiClientTest, SendsTheDocumentedRequestAndDecodesJson) {
  signIn();
  const QString token = *store->getString(QStringLiteral("accessToken"));
  // The keys are deliberately out of alphabetical order: a QJsonObject would sort them, and the
  // exact comparison of the body below would then fail.
  const OrderedJson body = OrderedJson::object().add("zeta", 1).add("alpha", "x").add("Password", "hunter2");
  // The body is no valid request for a code, so the answer is planted rather than left to the
  // service.
  backend().injectFault(QStringLiteral("/api/auth/generate-otp"), Fault::answer(200, R"({"success":true})"));
  LogCapture log;
  // The method is given in lower case: it goes out as "POST", while the log keeps it as the caller
  // wrote it.
  const QJsonValue answer = awaitTask(ApiClient::callApi("post", url("/api/auth/generate-otp"), true, body));
  EXPECT_TRUE(answer.isObject());

  const auto sent = sentTo(QStringLiteral("/api/auth/generate-otp"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, QStringLiteral("POST"));
  EXPECT_EQ(sent[0].body, QByteArray(R"({"zeta":1,"alpha":"x","Password":"hunter2"})"));
  EXPECT_EQ(sent[0].header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token.toUtf8());
  EXPECT_TRUE(log.containsInOrder({" API Call: " + url("/api/auth/generate-otp"), "   Method: post"}));
  // The log shows the address and method, but neither the password from the body nor the token
  // from the header.
  EXPECT_FALSE(log.anyContains(QStringLiteral("hunter2")));
  EXPECT_FALSE(log.anyContains(token));
}

TEST_F(ApiClientTest, OnlyPostCarriesABodyAndTheTokenOnlyWhenAsked) {
  signIn();
  // A method other than post, given together with a body, goes out as a GET without one.
  awaitTask(ApiClient::callApi("DELETE", url(kChats), false, OrderedJson::object().add("a", 1)));
  // Without the token the service answers 401; the pipeline renews and repeats with the new token.
  const auto sent = sentTo(kChats);
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) {
    EXPECT_EQ(request.method, QStringLiteral("GET"));
    EXPECT_TRUE(request.body.isEmpty());
  }
  // The caller's "no token" holds for the first attempt; the repeat after the renewal carries the
  // token all the same.
  EXPECT_FALSE(sent[0].hasHeader("Authorization"));
  EXPECT_TRUE(sent[1].hasHeader("Authorization"));
}

TEST_F(ApiClientTest, AnswersAreJsonOrRawTextAndFailuresCarryTheRawBody) {
  signIn();
  // An empty `failure` means the call must succeed with `answer`; otherwise `answer` is ignored
  // and the raised text is compared.
  struct Case {
    Fault fault;
    QJsonValue answer;
    QString failure;
  };
  // Any JSON value counts, so "42" becomes a number; what doesn't parse stays text, and an empty
  // 204 gives an empty text rather than null. Error bodies are passed on raw, even HTML, and an
  // empty one leaves just "Exception: ".
  const Case cases[] = {
      {Fault::answer(200, "plain words"), QJsonValue(QStringLiteral("plain words")), {}},
      {Fault::answer(204, ""), QJsonValue(QString()), {}},
      {Fault::answer(200, "[1,2]"), QJsonArray{1, 2}, {}},
      {Fault::answer(200, "42"), QJsonValue(42), {}},
      {Fault::answer(500, R"({"message":"boom"})"), {}, R"(Exception: {"message":"boom"})"},
      {Fault::answer(404, "<!DOCTYPE html><p>no</p>"), {}, "Exception: <!DOCTYPE html><p>no</p>"},
      {Fault::answer(409, ""), {}, "Exception: "},
  };
  for (const Case& c : cases) {
    // Planted again in each round, because the call of the round before has used up its fault.
    backend().injectFault(kChats, c.fault);
    if (c.failure.isEmpty()) {
      EXPECT_EQ(awaitTask(ApiClient::callApi("GET", url(kChats), true)), c.answer) << c.fault.body.constData();
    } else {
      EXPECT_EQ(failureOf(ApiClient::callApi("GET", url(kChats), true)), c.failure);
    }
  }
}

TEST_F(ApiClientTest, OfflineRefusesAtOnceAndSendsNothing) {
  signIn();
  ManualClock clock;  // the "Connection Restored" notice runs on it, not on a real timer
  fakes.connectivity->report({platform::ConnectionKind::None});
  LogCapture log;
  EXPECT_EQ(failureOf(ApiClient::callApi("GET", url(kChats), true)),
            QStringLiteral("Exception: No internet connection"));
  // Looks at the requests to all paths, so a renewal or any other side request would show up here
  // too.
  EXPECT_TRUE(backend().requests().empty());
  EXPECT_TRUE(log.containsInOrder({" No internet connection", " API Error: Exception: No internet connection"}));
  // Reporting a connection again is enough for the next call to go through, without a new sign-in.
  fakes.connectivity->report({platform::ConnectionKind::Ethernet});
  EXPECT_TRUE(awaitTask(ApiClient::callApi("GET", url(kChats), true)).isObject());
  clock.advance(std::chrono::seconds(4));  // the notice ends within the test
  // The condition is never true, so this simply runs the event loop for 50 ms and lets what the
  // clock released finish.
  waitUntil([] { return false; }, std::chrono::milliseconds(50));
}

TEST_F(ApiClientTest, ADroppedConnectionIsANetworkFailure) {
  signIn();
  // Qt sends a request once more by itself when its connection drops, so every attempt is dropped.
  backend().injectFault(kChats, Fault::dropConnection().always());
  // "SocketException" in the text marks a lost connection; the certificate test below checks that
  // its own failure lacks it.
  EXPECT_TRUE(failureOf(ApiClient::callApi("GET", url(kChats), true)).contains(QStringLiteral("SocketException")));
}

TEST_F(ApiClientTest, ARefusedCertificateIsAnInsecureFailureAndNoOfflineOne) {
  signIn();
  // Kept in a named object so that it lives through the call; an unnamed temporary would be gone
  // before the request starts.
  const DistrustedTestAuthority distrust;
  const FailureReport failure = failureReportOf(ApiClient::callApi("GET", url(kChats), true));
  EXPECT_EQ(failure.kind, FailureKind::Insecure);
  EXPECT_TRUE(failure.text.startsWith(QStringLiteral("HandshakeException: "))) << failure.text.toStdString();
  EXPECT_FALSE(failure.text.contains(QStringLiteral("SocketException")));
  // The handshake fails before any HTTP is exchanged, so the backend has no request on record.
  EXPECT_TRUE(backend().requestsTo(kChats).empty());
}

TEST_F(ApiClientTest, ConcurrentExpiredRequestsShareOneRenewalAndRetryWithTheNewToken) {
  for (int callers : {2, 10}) {
    signInExpired();
    // The second round counts requests from zero; otherwise the four chat requests of the first
    // would be added to its twenty.
    backend().clearRequests();
    // The renewal answers late, so every caller meets its 401 while it is under way.
    backend().injectFault(kRenewal, Fault::delayed(std::chrono::milliseconds(800)));
    std::vector<QCoro::Task<QJsonValue>> calls;
    // A QCoro task starts running when it is created, so all requests are under way before the
    // first one is awaited.
    for (int i = 0; i < callers; ++i) calls.push_back(ApiClient::callApi("GET", url(kChats), true));
    for (auto& call : calls) EXPECT_TRUE(awaitTask(std::move(call)).isObject());
    EXPECT_EQ(sentTo(kRenewal).size(), 1u) << callers;
    const QByteArray renewed = "Bearer " + store->getString(QStringLiteral("accessToken"))->toUtf8();
    const auto sent = sentTo(kChats);
    // Each caller sends twice, once with the expired token and once with the new one: 2 callers
    // make 4 requests, 10 make 20.
    ASSERT_EQ(sent.size(), static_cast<size_t>(2 * callers));
    // The first `callers` records are the rejected attempts, as the late renewal holds back the
    // repeats; with 2 callers the repeats are at index 2 and 3.
    for (size_t i = callers; i < sent.size(); ++i) EXPECT_EQ(sent[i].header("Authorization"), renewed);
  }
}

TEST_F(ApiClientTest, A401WithoutTokenStillRenewsAndTheRetryCarriesTheNewToken) {
  signIn();
  // The stored token is still good here: the status alone sets off the renewal, whether or not a
  // token was sent.
  backend().injectFault(kChats, Fault::answer(401, "no"));
  EXPECT_TRUE(awaitTask(ApiClient::callApi("GET", url(kChats), false)).isObject());
  const auto sent = sentTo(kChats);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(sent[0].hasHeader("Authorization"));
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + store->getString(QStringLiteral("accessToken"))->toUtf8());
}

TEST_F(ApiClientTest, ASecond401RaisesItsBodyWithoutASecondRenewal) {
  signIn();
  // Twice, for the first attempt and its repeat; with a single fault the repeat would succeed.
  backend().injectFault(kChats, Fault::answer(401, "still no").times(2));
  EXPECT_EQ(failureOf(ApiClient::callApi("GET", url(kChats), true)), QStringLiteral("Exception: still no"));
  EXPECT_EQ(sentTo(kRenewal).size(), 1u);
  // A renewal that worked keeps the session, even though the repeated request was refused again.
  EXPECT_TRUE(store->containsKey(QStringLiteral("accessToken")));
}

TEST_F(ApiClientTest, AFailedRenewalEndsTheSessionAndLeadsToLogin) {
  signIn();
  backend().injectFault(kChats, Fault::answer(401));
  backend().injectFault(kRenewal, Fault::answer(500));
  EXPECT_EQ(failureOf(ApiClient::callApi("GET", url(kChats), true)),
            QStringLiteral("Exception: Session expired. Please login again."));
  EXPECT_FALSE(store->containsKey(QStringLiteral("accessToken")));
  // The whole stack is replaced, so there is no screen of the ended session to go back to.
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/login")});

  // Already on "/login": the stack stays as it is.
  signIn();
  navigator->pushNamed(QStringLiteral("/login"));
  const QStringList before = navigator->routeNames();
  backend().injectFault(kChats, Fault::answer(401));
  // A refused renewal (403) ends the session just as a broken one (500) did above.
  backend().injectFault(kRenewal, Fault::answer(403));
  EXPECT_EQ(failureOf(ApiClient::callApi("GET", url(kChats), true)),
            QStringLiteral("Exception: Session expired. Please login again."));
  EXPECT_EQ(navigator->routeNames(), before);
}

// An answer past the largest size is not read whole: the transfer stops there,
// with a failure that says why, and no log line carries the answer whole.
TEST_F(ApiClientTest, AnAnswerPastTheLargestSizeIsCutOffWithAClearFailure) {
  // Passed straight to awaitAnswer, so the cut-off can be tried with 600,000 bytes instead of more
  // than 64 MiB.
  constexpr qint64 kLargest = 200'000;
  // One size on each side of the limit: 100,000 bytes are read whole, 600,000 are cut off.
  for (const qint64 size : {kLargest / 2, kLargest * 3}) {
    SCOPED_TRACE(size);
    backend().injectFault(kChats, Fault::hugeMessage(size));
    const HttpAnswer answer =
        awaitTask(awaitAnswer(httpClient().get(QNetworkRequest(QUrl(url(kChats)))), std::nullopt, kLargest));
    EXPECT_EQ(answer.tooLarge, size > kLargest);
    // A cut-off answer doesn't count as answered, so its partial body isn't taken for a real one.
    EXPECT_EQ(answer.answered(), size <= kLargest);
    if (answer.tooLarge) {
      EXPECT_EQ(answer.networkError, QStringLiteral("the answer is larger than 200000 bytes"));
    } else {
      EXPECT_EQ(answer.body.size(), size);
    }
  }
  EXPECT_EQ(kLargestAnswer, 64 * 1024 * 1024) << "what the pipeline reads at most";

  signIn();
  // Three million bytes stay below the pipeline's limit, so the failure carries the body whole,
  // and it is the log that has to shorten it.
  backend().injectFault(kChats, Fault::hugeMessage(3'000'000, 500));
  LogCapture log;
  EXPECT_FALSE(failureOf(ApiClient::callApi("GET", url(kChats), true)).isEmpty());
  // A failed check prints the first 80 characters of the line, not the possibly huge line itself.
  for (const QString& line : log.lines()) EXPECT_LE(line.size(), kLongestLogLine + 40) << line.left(80).toStdString();
}

// A request whose answer never comes is given up once no byte has moved for
// the client's transfer limit, as a time-out, so no screen stays busy for ever.
TEST_F(ApiClientTest, AStalledRequestIsGivenUpAsATimeOut) {
  // Checked before the test shortens the limit, to show that the client comes with it already set.
  EXPECT_EQ(httpClient().transferTimeout(), int(kTransferTimeLimit.count()));
  EXPECT_EQ(kTransferTimeLimit, std::chrono::seconds(60));
  signIn();
  // 300 ms against an answer that takes 5 s, so the limit is reached long before the answer.
  httpClient().setTransferTimeout(300);
  backend().injectFault(kChats, Fault::delayed(std::chrono::seconds(5)));
  try {
    awaitTask(ApiClient::callApi("GET", url(kChats), true));
    ADD_FAILURE() << "a stalled request succeeded";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.kind(), FailureKind::TimedOut);
    EXPECT_EQ(failure.text(), QStringLiteral("TimeoutException: the request timed out"));
  }
  // httpClient() hands out one shared client, so later requests would otherwise run under the 300
  // ms limit.
  httpClient().setTransferTimeout(int(kTransferTimeLimit.count()));
}

TEST_F(ApiClientTest, BodiesAreReadInTheirCharacterSet) {
  // The same word in two encodings: é is one byte in Latin-1 and two in UTF-8, so reading with the
  // wrong set changes the text.
  const QByteArray latin1("caf\xe9");
  const QByteArray utf8("caf\xc3\xa9");
  EXPECT_EQ(decodeAnswerBody(utf8, QStringLiteral("application/json")), QStringLiteral("café"));
  EXPECT_EQ(decodeAnswerBody(utf8, QStringLiteral("text/plain; charset=utf-8")), QStringLiteral("café"));
  // Without a charset, plain text is read as Latin-1 and JSON as UTF-8. An unknown charset falls
  // back to Latin-1, and quotes around the name are ignored.
  EXPECT_EQ(decodeAnswerBody(latin1, QStringLiteral("text/plain")), QStringLiteral("café"));
  EXPECT_EQ(decodeAnswerBody(latin1, QStringLiteral("text/html; charset=\"ISO-8859-1\"")), QStringLiteral("café"));
  EXPECT_EQ(decodeAnswerBody(latin1, QStringLiteral("text/plain; charset=no-such-set")), QStringLiteral("café"));
}

TEST_F(ApiClientTest, BodiesOfUtf8AreKeptAsTheyCame) {
  for (const char* type : {"application/json", "application/json; charset=utf-8", "text/plain; charset=\"UTF8\""})
    EXPECT_TRUE(isUtf8AnswerBody(QString::fromLatin1(type))) << type;
  // Plain text without a charset is not UTF-8 here, in step with how decodeAnswerBody reads it; if
  // the two disagreed, bytes would be parsed in the wrong set.
  for (const char* type : {"text/plain", "", "application/json; charset=iso-8859-1", "text/plain; charset=no-such-set"})
    EXPECT_FALSE(isUtf8AnswerBody(QString::fromLatin1(type))) << type;
}

TEST_F(ApiClientTest, AnAnswerReadFromItsBytesIsTheValueItsTextGives) {
  // Covers the inputs where parsing bytes and parsing text could part ways: leading white space,
  // bare values, a byte order mark, invalid UTF-8, trailing text, a cut-off object and an empty
  // body.
  for (const QByteArray& bytes :
       {QByteArray(R"({"message":"caf\u00e9 café","data":[1,2]})"), QByteArray(" \r\n\t[true, null]"),
        QByteArray(R"("just a text")"), QByteArray("42"), QByteArray("\xef\xbb\xbf{\"a\":1}"),
        QByteArray("{\"a\":\"\xff\xfe\"}"), QByteArray(R"({"a":1} trailing)"), QByteArray("{\"a\":"), QByteArray()}) {
    const QString text = decodeAnswerBody(bytes, QStringLiteral("application/json"));
    EXPECT_EQ(parseJsonAnswer(text, bytes), parseJsonAnswer(text)) << bytes.toStdString();
  }
  // Invalid UTF-8 is read as the text has it, each bad sequence replaced.
  const QByteArray invalid("{\"a\":\"\xff\"}");
  const std::optional<QJsonValue> read =
      parseJsonAnswer(decodeAnswerBody(invalid, QStringLiteral("application/json")), invalid);
  // The value is optional, empty when nothing could be parsed, so it is checked before it is read.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->toObject().value(QStringLiteral("a")).toString(), QString(QChar::ReplacementCharacter));
}

TEST_F(ApiClientTest, UploadFileSendsFieldsInOrderThenTheFileStreamed) {
  const QString userId = signIn();
  // The length is given because the bytes are data, not text; the upper-case ending still has to
  // yield image/png below.
  const QString path = writeFile(QStringLiteral("photo.PNG"), QByteArray("\x89PNG fake", 9));
  const ApiClient::Fields fields = {
      {"SenderId", userId}, {"MessageText", "look"}, {"MessageType", "IMAGE"}, {"ReceiverId", userId}, {"GroupId", ""}};
  // The quote and the line break would end the header early if sent as they are; they are dropped,
  // which leaves "evilX: y.png".
  const QJsonValue answer = awaitTask(ApiClient::uploadFile(fields, path, QStringLiteral("evil\"\r\nX: y.png")));
  const auto sent = sentTo(QStringLiteral("/api/message/send-file"));
  ASSERT_EQ(sent.size(), 1u);
  const QByteArray body = sent[0].body;
  qsizetype at = 0;
  for (const char* name : {"SenderId", "MessageText", "MessageType", "ReceiverId", "GroupId"}) {
    // Searching from the previous hit makes the order count: a field sent too early is not found
    // and gives -1.
    const qsizetype next = body.indexOf(QByteArray("name=\"") + name + "\"", at);
    // Fails on -1 even in the first round, where `at` is 0 and the hit must be above -1.
    EXPECT_GT(next, at - 1) << name;
    at = next;
  }
  EXPECT_GT(body.indexOf("name=\"File\"; filename=\"evilX: y.png\""), at);
  EXPECT_TRUE(body.contains("Content-Type: image/png"));
  EXPECT_EQ(sent[0].header("accept"), QByteArray("application/json"));
  EXPECT_TRUE(sent[0].header("Content-Type").startsWith("multipart/form-data; boundary="));
  EXPECT_TRUE(sent[0].header("Authorization").startsWith("Bearer "));
  EXPECT_TRUE(answer.isObject());
}

TEST_F(ApiClientTest, UploadFileReportsEveryFailureAsAResult) {
  signIn();
  const QString path = writeFile(QStringLiteral("a.pdf"), "%PDF-1.4");
  const QString send = QStringLiteral("/api/message/send-file");
  const auto upload = [&] { return awaitTask(ApiClient::uploadFile({}, path)).toObject(); };
  // Failures come back as an object of this shape instead of being raised, unlike with callApi.
  const auto result = [](const QString& message) {
    return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
  };

  EXPECT_EQ(awaitTask(ApiClient::uploadFile({}, path + "-missing")).toObject(), result("File does not exist"));
  backend().injectFault(send, Fault::answer(401));
  EXPECT_EQ(upload(), result("Authentication failed"));
  // A 201 with valid JSON is still reported as a server error.
  backend().injectFault(send, Fault::answer(201, "{}"));
  EXPECT_EQ(upload(), result("Server error: 201"));
  backend().injectFault(send, Fault::answer(200, "not json"));
  EXPECT_TRUE(upload().value("message").toString().startsWith("Network error: "));
  // always() keeps the fault in force for this path, so this case has to come last.
  backend().injectFault(send, Fault::dropConnection().always());
  EXPECT_TRUE(upload().value("message").toString().startsWith("Network error: ClientException with SocketException"));
  EXPECT_EQ(sentTo(QStringLiteral("/api/auth/refresh-token")).size(), 0u);  // a 401 is only reported
}

TEST_F(ApiClientTest, MultipartCallEncodesItsQueryAndReturnsAnyJsonAnswer) {
  signIn();
  const QString path = writeFile(QStringLiteral("face.jpg"), "jpeg bytes");
  const QString upload = QStringLiteral("/api/group/upload-group-image");
  // A 500 with a JSON body is handed back as the answer, where callApi would raise it.
  backend().injectFault(upload, Fault::answer(500, R"({"success":false,"message":"too big"})"));
  const QJsonValue answer =
      awaitTask(ApiClient::callMultipartApi({{"file", path}}, url(upload), ApiClient::Fields{{"groupid", "7 & 8"}}));
  EXPECT_EQ(answer.toObject().value("message"), QStringLiteral("too big"));
  const auto sent = sentTo(upload);
  ASSERT_EQ(sent.size(), 1u);
  // The fields travel in the query, not in the form: "7 & 8" has its spaces sent as + and its
  // ampersand as %26.
  EXPECT_EQ(sent[0].query, QStringLiteral("groupid=7+%26+8"));
  EXPECT_TRUE(sent[0].body.contains("name=\"file\"; filename=\"face.jpg\""));
  // The part has the general type even for a .jpg; uploadFile is the one that derives it from the
  // name.
  EXPECT_TRUE(sent[0].body.contains("Content-Type: application/octet-stream"));
  EXPECT_TRUE(sent[0].header("Authorization").startsWith("Bearer "));

  backend().injectFault(upload, Fault::answer(200, "<html>"));
  EXPECT_TRUE(failureOf(ApiClient::callMultipartApi({{"file", path}}, url(upload))).contains("FormatException"));
}

TEST(ApiClientMimeTypes, ChoseByTheTextAfterTheLastDot) {
  // Case is ignored and just the last ending counts, so x.tar.gz is looked up as "gz". A name
  // without a dot is looked up whole, which is why "pdf" gives a PDF type.
  const std::pair<const char*, const char*> cases[] = {
      {"a/b/report.PDF", "application/pdf"},
      {"x.JPEG", "image/jpeg"},
      {"x.jpg", "image/jpeg"},
      {"x.png", "image/png"},
      {"x.gif", "image/gif"},
      {"x.doc", "application/msword"},
      {"x.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"x.mp3", "audio/mpeg"},
      {"x.mp4", "video/mp4"},
      {"x.tar.gz", "application/octet-stream"},
      {"pdf", "application/pdf"},
      {"noext", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(ApiClient::getMimeType(path), QString::fromLatin1(type)) << path;
}
