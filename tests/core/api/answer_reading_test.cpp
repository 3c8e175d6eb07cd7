// How an answer is judged: only the boolean true counts as success, and its
// message falls back only when it is absent or null.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "api/answer_reading.h"

namespace {

QJsonValue parsed(const char* json) {
  const QJsonDocument document = QJsonDocument::fromJson(json);
  return document.isObject() ? QJsonValue(document.object()) : QJsonValue(QString::fromUtf8(json));
}

}  // namespace

TEST(AnswerReadingTest, OnlyTheBooleanTrueCountsAndTheMessageFallsBackWhenAbsentOrNull) {
  struct Case {
    const char* answer;
    bool succeeded;
    bool statusTrue;
    QString message;  // with the fallback "fallback"
  };
  const Case cases[] = {
      {R"({"success":true,"message":"Done"})", true, false, "Done"},
      {R"({"status":true,"message":"Removed"})", false, true, "Removed"},
      {R"({"success":true,"status":true})", true, true, "fallback"},
      {R"({"success":"true","status":1,"message":null})", false, false, "fallback"},
      {R"({"success":false,"message":404})", false, false, "404"},
      {R"({"success":false,"message":""})", false, false, ""},
      {"plain text answer", false, false, "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const QJsonValue answer = parsed(c.answer);
    EXPECT_EQ(answer_reading::succeeded(answer), c.succeeded);
    EXPECT_EQ(answer_reading::statusTrue(answer), c.statusTrue);
    EXPECT_EQ(answer_reading::messageOr(answer, QStringLiteral("fallback")), c.message);
  }
}
