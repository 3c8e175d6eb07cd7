// How an answer is judged: only the boolean true counts as success, and its
// message falls back only when it is absent or null.
#include <gtest/gtest.h>

#include <optional>

#include <QJsonArray>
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

// An operation that does something is refused only by an object that states
// it, with "success" or "status" false; an answer that states nothing (an
// empty body, a plain text, a list, an object without either) is no refusal.
TEST(AnswerReadingTest, ARefusalIsOnlyAnObjectThatSaysFalse) {
  struct Case {
    QJsonValue answer;
    std::optional<QString> refusal;  // with the fallback "fallback"
  };
  const Case cases[] = {
      {parsed(R"({"success":true})"), std::nullopt},
      {parsed(R"({"message":"queued"})"), std::nullopt},
      {parsed(R"({"success":"false"})"), std::nullopt},
      {parsed(R"({"status":0})"), std::nullopt},
      {parsed(R"({"success":false,"message":"You are blocked"})"), "You are blocked"},
      {parsed(R"({"success":true,"status":false,"message":"Not kept"})"), "Not kept"},
      {parsed(R"({"status":false,"message":7})"), "fallback"},
      {parsed(R"({"success":false})"), "fallback"},
      {QJsonValue(QString()), std::nullopt},
      {QJsonValue(QStringLiteral("Message sent")), std::nullopt},
      {QJsonValue(QJsonValue::Null), std::nullopt},
      {QJsonValue(QJsonValue::Undefined), std::nullopt},
      {QJsonValue(QJsonArray{1}), std::nullopt},
      {QJsonValue(QJsonArray{QJsonObject{{"success", false}}}), std::nullopt},
      {QJsonValue(false), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QJsonDocument(QJsonArray{c.answer}).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(answer_reading::refusalOf(c.answer, QStringLiteral("fallback")), c.refusal);
  }
}
