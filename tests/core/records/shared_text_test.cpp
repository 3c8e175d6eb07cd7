#include "records/shared_text.h"

#include <gtest/gtest.h>

#include "records/message_model.h"

namespace {

struct SharedTextForm {
  const char* name;
  SharedText text;
  bool present;
  QString shown;  // what * reads: a null QString when absent
};

std::vector<SharedTextForm> sharedTextForms() {
  const QString nullText;
  return {{"default", SharedText(), false, QString()},
          {"nullopt", SharedText(std::nullopt), false, QString()},
          {"absent optional", SharedText(std::optional<QString>()), false, QString()},
          // The service's "" may arrive as a null QString: present and empty all the same.
          {"null QString", SharedText(QString()), true, QStringLiteral("")},
          {"null QString copied", SharedText(nullText), true, QStringLiteral("")},
          {"optional of a null QString", SharedText(std::optional<QString>(QString())), true, QStringLiteral("")},
          {"empty literal", SharedText(""), true, QStringLiteral("")},
          {"text", SharedText(QStringLiteral("Asha")), true, QStringLiteral("Asha")},
          {"optional text", SharedText(std::optional<QString>(QStringLiteral("Asha"))), true, QStringLiteral("Asha")}};
}

}  // namespace

// Every way of making one reads back as std::optional<QString> would.
TEST(SharedText, ReadsAsAnOptionalText) {
  for (const SharedTextForm& form : sharedTextForms()) {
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
TEST(SharedText, ComparesAbsentEmptyAndTextApart) {
  const std::vector<SharedTextForm> forms = sharedTextForms();
  for (const SharedTextForm& a : forms) {
    for (const SharedTextForm& b : forms) {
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

// A copy shares the text until either is assigned: changing or dropping
// either leaves the other as it was.
TEST(SharedText, CopiesAreIndependent) {
  SharedText original{QStringLiteral("IMAGE")};
  SharedText copy = original;
  EXPECT_EQ(&*copy, &*original);
  copy = QStringLiteral("TEXT");
  EXPECT_EQ(original, "IMAGE");
  SharedText assigned;
  assigned = original;
  original.reset();
  EXPECT_EQ(assigned, "IMAGE");
  EXPECT_EQ(original, std::nullopt);
  assigned = original;  // an absent text copied over a present one
  EXPECT_FALSE(assigned.has_value());
  SharedText& self = copy;
  copy = self;
  EXPECT_EQ(copy, "TEXT");
  copy = std::nullopt;
  EXPECT_FALSE(copy.has_value());
  EXPECT_EQ(copy.emplace(QString()), QStringLiteral(""));
  EXPECT_TRUE(copy.has_value());
}

// Messages read one after another hold one copy of a text they repeat,
// whether or not it comes from the same object: a page of them costs a
// pointer per message for each such member.
TEST(SharedText, RecordsReadInARowShareRepeatedTexts) {
  const QJsonObject fromAsha{{"messageId", 1}, {"senderId", "17"}, {"messageType", "TEXT"}, {"userFullName", "Asha"}};
  QJsonObject fromAshaAgain = fromAsha;
  fromAshaAgain.insert(QStringLiteral("messageId"), 2);
  const messageModel first = messageModel::fromJson(fromAsha);
  const messageModel second = messageModel::fromJson(fromAshaAgain);
  EXPECT_EQ(&*first.senderId, &*second.senderId);
  EXPECT_EQ(&*first.messageType, &*second.messageType);
  EXPECT_EQ(&*first.userFullName, &*second.userFullName);
  const messageModel other = messageModel::fromJson(QJsonObject{{"messageId", 3}, {"senderId", "42"}});
  EXPECT_EQ(other.senderId, "42");
  EXPECT_EQ(first.senderId, "17");
}

// A record's rare members read, compare and copy like its other ones.
TEST(SharedText, RecordsWithRareMembersCopyAndCompare) {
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
