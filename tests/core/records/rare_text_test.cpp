#include "records/rare_text.h"

#include <gtest/gtest.h>

#include "records/message_model.h"

namespace {

struct RareTextForm {
  const char* name;
  RareText text;
  bool present;
  QString shown;  // what * reads: a null QString when absent
};

std::vector<RareTextForm> rareTextForms() {
  const QString nullText;
  return {{"default", RareText(), false, QString()},
          {"nullopt", RareText(std::nullopt), false, QString()},
          {"absent optional", RareText(std::optional<QString>()), false, QString()},
          // The service's "" may arrive as a null QString: present and empty all the same.
          {"null QString", RareText(QString()), true, QStringLiteral("")},
          {"null QString copied", RareText(nullText), true, QStringLiteral("")},
          {"optional of a null QString", RareText(std::optional<QString>(QString())), true, QStringLiteral("")},
          {"empty literal", RareText(""), true, QStringLiteral("")},
          {"text", RareText(QStringLiteral("Asha")), true, QStringLiteral("Asha")},
          {"optional text", RareText(std::optional<QString>(QStringLiteral("Asha"))), true, QStringLiteral("Asha")}};
}

}  // namespace

// Every way of making one reads back as std::optional<QString> would.
TEST(RareText, ReadsAsAnOptionalText) {
  for (const RareTextForm& form : rareTextForms()) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(form.text.has_value(), form.present);
    EXPECT_EQ(bool(form.text), form.present);
    EXPECT_EQ(*form.text, form.shown);
    EXPECT_EQ(form.text->isNull(), !form.present);
    EXPECT_EQ(form.text.value_or(QStringLiteral("x")), form.present ? form.shown : QStringLiteral("x"));
    const std::optional<QString> asOptional = form.text;
    EXPECT_EQ(asOptional, form.present ? std::optional<QString>(form.shown) : std::nullopt);
    if (!form.present) {
      EXPECT_THROW((void)form.text.value(), std::bad_optional_access);
    }
  }
}

// Absent, "" and a text are three different values, whichever form each takes.
TEST(RareText, ComparesAbsentEmptyAndTextApart) {
  const std::vector<RareTextForm> forms = rareTextForms();
  for (const RareTextForm& a : forms) {
    for (const RareTextForm& b : forms) {
      SCOPED_TRACE(std::string(a.name) + " against " + b.name);
      const bool same = a.present == b.present && a.shown == b.shown;
      EXPECT_EQ(a.text == b.text, same);
      EXPECT_EQ(a.text == std::optional<QString>(b.text), same);
    }
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.text == std::nullopt, !a.present);
    EXPECT_EQ(a.text == "", a.present && a.shown.isEmpty());
    EXPECT_EQ(a.text == QLatin1String("Asha"), a.present && a.shown == QLatin1String("Asha"));
  }
}

// A copy holds its own text: changing or dropping either leaves the other as it was.
TEST(RareText, CopiesAreIndependent) {
  RareText original{QStringLiteral("IMAGE")};
  RareText copy = original;
  copy = QStringLiteral("TEXT");
  EXPECT_EQ(original, "IMAGE");
  RareText assigned;
  assigned = original;
  original.reset();
  EXPECT_EQ(assigned, "IMAGE");
  EXPECT_EQ(original, std::nullopt);
  assigned = original;  // an absent text copied over a present one
  EXPECT_FALSE(assigned.has_value());
  RareText& self = copy;
  copy = self;
  EXPECT_EQ(copy, "TEXT");
  copy = std::nullopt;
  EXPECT_FALSE(copy.has_value());
  EXPECT_EQ(copy.emplace(QString()), QStringLiteral(""));
  EXPECT_TRUE(copy.has_value());
}

// A record's rare members read, compare and copy like its other ones.
TEST(RareText, RecordsWithRareMembersCopyAndCompare) {
  const messageModel reply{.messageId = 7,
                           .replyToMessageId = 3,
                           .replyToSenderName = QStringLiteral("Asha"),
                           .replyToMessageText = QStringLiteral("")};
  messageModel copy = reply;
  EXPECT_EQ(copy, reply);
  copy.replyToMessageText = std::nullopt;
  EXPECT_NE(copy, reply);
  EXPECT_EQ(reply.replyToMessageText, "");
  const messageModel read = messageModel::fromJson(QJsonObject{
      {"messageId", 7}, {"replyToMessageId", 3}, {"replyToSenderName", "Asha"}, {"replyToMessageText", ""}});
  EXPECT_EQ(read, reply);
  EXPECT_FALSE(read.groupId.has_value());
}
