/*
 * Checks how an error, be it plain text, a JSON object, a map or an exception, is turned into one
 * short line fit to show. Most cases go through clean(), which hands the value to
 * getCleanErrorMessage with a fixed fallback; the last test gives JSON answers to
 * getCleanAnswerMessage directly. A result is either words taken out of a service's JSON, the text
 * itself with its prefixes stripped, or the fallback when nothing readable is left. The tests
 * share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "support/failure.h"
#include "widgets/app_utils.h"

namespace {
// Equal to none of the input texts below, so getting it back shows that the text was rejected.
const QString kFallback = QStringLiteral("Fallback");

QString clean(const ErrorValue& error) { return AppUtils::getCleanErrorMessage(error, kFallback); }
}  // namespace

// A non-empty "errors" list wins over "message", and its first entry is taken: ["Name is
// required","Too long"] beside "Invalid" gives "Name is required". An empty list falls through to
// "message", and a number is turned into text, so [42] gives "42". The object may follow other
// words, as after "Request failed: ", but a list at the top level is left as it stands.
TEST(AppUtilsTest, ServiceAnswersInsideFailureTextsGiveTheirOwnWords) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"success":false,"message":"Group not found"})", "Group not found"},
      {R"({"success":false,"errors":["Name is required","Too long"],"message":"Invalid"})", "Name is required"},
      {R"({"errors":[],"message":"Only the message"})", "Only the message"},
      {R"({"errors":[42],"message":"x"})", "42"},
      {R"({"message":""})", R"({"message":""})"},  // nothing usable: the text itself stays
      {R"({"message":null})", R"({"message":null})"},
      {R"(Request failed: {"message":"Member already admin"})", "Member already admin"},
      {R"({not json at all)", "{not json at all"},
      {R"([{"message":"in a list"}])", R"([{"message":"in a list"}])"},
  };
  for (const auto& c : cases) {
    const MessageException error(QString::fromUtf8(c.text));
    EXPECT_EQ(clean(error), QString::fromUtf8(c.expected)) << c.text;
  }
}

// Values already parsed follow the same order as JSON inside a text. 1000000 has to come out in
// plain digits, not as 1e+06, and an entry that is itself an object is written as compact JSON.
TEST(AppUtilsTest, MapsGiveTheirFirstErrorOrTheirMessage) {
  EXPECT_EQ(clean(QJsonObject{{"errors", QJsonArray{"first", "second"}}, {"message", "m"}}), QStringLiteral("first"));
  EXPECT_EQ(clean(QJsonObject{{"errors", QJsonArray{}}, {"message", "the message"}}), QStringLiteral("the message"));
  EXPECT_EQ(clean(QVariantMap{{"message", 1000000}}), QStringLiteral("1000000"));
  EXPECT_EQ(clean(QJsonObject{{"errors", QJsonArray{QJsonObject{{"field", "name"}}}}}),
            QStringLiteral(R"({"field":"name"})"));
}

// One leading "Exception: " goes, so a doubled one leaves the second. "API Error: ", digits and "
// - " go wherever they stand, which is why "API Error: unknown - API Error: 12 - tail" keeps its
// first half. The test for useless text comes after the stripping: "Exception: null" has to end as
// the fallback too.
TEST(AppUtilsTest, PrefixesAreStrippedAndUselessTextsGiveTheFallback) {
  // The two sides of the length limit: 200 characters are still shown, 201 are not.
  const QString exactly200(200, QLatin1Char('a'));
  const QString over200(201, QLatin1Char('a'));
  const struct {
    QString text;
    QString expected;
  } cases[] = {
      {"Exception: Could not reach the server", "Could not reach the server"},
      {"Exception: Exception: twice", "Exception: twice"},
      {"Exception: API Error: 404 - Not Found", "Not Found"},
      {"API Error: 500 - Internal problem", "Internal problem"},
      {"API Error: unknown - API Error: 12 - tail", "API Error: unknown - tail"},
      {"API Error: 404 Not Found", "API Error: 404 Not Found"},
      {"Exception: ", kFallback},
      {"", kFallback},
      {"null", kFallback},
      {"Exception: null", kFallback},
      {"<!DOCTYPE html><html><body>Bad gateway</body></html>", kFallback},
      {exactly200, exactly200},
      {over200, kFallback},
      {QString(250, QLatin1Char('x')), kFallback},
  };
  for (const auto& c : cases) EXPECT_EQ(clean(c.text), c.expected) << c.text.left(60).toStdString();
}

TEST(AppUtilsTest, ExceptionsReadThroughTheirTextForm) {
  EXPECT_EQ(clean(MessageException(QStringLiteral("No internet connection"))),
            QStringLiteral("No internet connection"));
  EXPECT_EQ(clean(MessageException(QString())), kFallback);
  EXPECT_EQ(clean(std::runtime_error("plain failure")), QStringLiteral("plain failure"));
  try {
    throw MessageException(QStringLiteral(R"({"message":"caught"})"));
  } catch (...) {
    // catch (...) gives the exception no name, so current() has to pick it up while the handler is
    // still running.
    EXPECT_EQ(clean(ErrorValue::current()), QStringLiteral("caught"));
  }
}

// A server's or a proxy's error page, however it is spelt, and a service entry
// that is itself unreadable, give the fallback.
TEST(AppUtilsTest, PagesOfMarkupAndUnreadableEntriesGiveTheFallback) {
  // Longer than the 200 characters allowed, to show that the limit also holds for words taken out
  // of JSON.
  const QString longMessage(250, QLatin1Char('m'));
  // Markup is recognised in either letter case and after leading line breaks or an "Exception: "
  // prefix. An unreadable first error does not fall through to "message": the row with "ok" still
  // expects the fallback.
  const QString cases[] = {
      "<html><body><h1>500 Internal Server Error</h1></body></html>",
      "Exception: <html><body><h1>500 Internal Server Error</h1></body></html>",
      "<!doctype html><title>502</title>",
      "\r\n<HTML>\r\n<HEAD><TITLE>Bad Gateway</TITLE></HEAD></HTML>",
      "<body>maintenance</body>",
      R"({"success":false,"message":"<html><body>Gateway Timeout</body></html>"})",
      R"({"success":false,"errors":["<!DOCTYPE html><p>x</p>"],"message":"ok"})",
      R"({"success":false,"message":")" + longMessage + R"("})",
      R"({"success":false,"message":"null"})",
      R"({"success":false,"message":"   "})",
  };
  for (const QString& text : cases) EXPECT_EQ(clean(MessageException(text)), kFallback) << text.left(80).toStdString();
  EXPECT_EQ(clean(QJsonObject{{"message", "<html><body>x</body></html>"}}), kFallback);
  // Words that only speak of markup stay.
  EXPECT_EQ(clean(MessageException(QStringLiteral("Name must not hold <b> or <i>"))),
            QStringLiteral("Name must not hold <b> or <i>"));
  EXPECT_EQ(clean(MessageException(QStringLiteral("The htmlbody field is wrong"))),
            QStringLiteral("The htmlbody field is wrong"));
}

// Unlike an error text, an answer without usable words is never shown as raw JSON: an empty
// "message" gives the fallback here, while the text {"message":""} stays as it is above. Answers
// that are no object, such as "queued" or [1], give the fallback as well.
TEST(AppUtilsTest, RefusedAnswersGiveTheirCleanedWordsOrTheFallback) {
  const QString huge(50'000, QLatin1Char('x'));
  const struct {
    QJsonValue answer;
    QString expected;
  } cases[] = {
      {QJsonObject{{"success", false}, {"message", "Chat not found"}}, "Chat not found"},
      {QJsonObject{{"success", false}, {"errors", QJsonArray{"first"}}, {"message", "m"}}, "first"},
      {QJsonObject{{"success", false}, {"message", 404}}, "404"},
      {QJsonObject{{"success", false}}, kFallback},
      {QJsonObject{{"success", false}, {"message", QJsonValue::Null}}, kFallback},
      {QJsonObject{{"success", false}, {"message", ""}}, kFallback},
      {QJsonObject{{"success", false}, {"message", huge}}, kFallback},
      {QJsonObject{{"success", false}, {"message", "<html><body>500</body></html>"}}, kFallback},
      {QJsonValue(QStringLiteral("queued")), kFallback},
      {QJsonArray{1}, kFallback},
      {QJsonValue(), kFallback},
  };
  for (const auto& c : cases) EXPECT_EQ(AppUtils::getCleanAnswerMessage(c.answer, kFallback), c.expected);
}
