/*
 * Holds OptionalText to the behaviour of std::optional<QString>: made from nothing, from a QString
 * or from an optional, it must agree on presence, equality, value_or and the exception from value.
 * The last test takes the same distinction through messageModel, from a JSON object to the written
 * bytes.
 */
#include "records/optional_text.h"

#include <gtest/gtest.h>

#include "records/message_model.h"

// An absent text and an empty one stay apart, however the empty one was made.
TEST(OptionalText, KeepsAbsentAndEmptyApart) {
  const OptionalText absent;
  const OptionalText fromNullText{QString()};  // the service's "" may arrive as a null QString
  const OptionalText empty{QStringLiteral("")};
  EXPECT_FALSE(absent.has_value());
  EXPECT_TRUE(fromNullText.has_value());
  EXPECT_TRUE(empty.has_value());
  // Qt treats a null QString and an empty one as equal, so this compares presence and characters
  // and says nothing about isNull().
  EXPECT_EQ(fromNullText, empty);
  EXPECT_NE(absent, empty);
  EXPECT_EQ(std::optional<QString>(fromNullText), std::optional<QString>(QString()));
  EXPECT_EQ(OptionalText(std::optional<QString>(QString())), empty);
  EXPECT_EQ(OptionalText(std::optional<QString>()), std::nullopt);
  EXPECT_EQ(absent.value_or(QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_THROW((void)absent.value(), std::bad_optional_access);
}

TEST(OptionalText, ComparesLikeAnOptionalText) {
  const OptionalText image{QStringLiteral("IMAGE")};
  EXPECT_EQ(image, "IMAGE");
  EXPECT_EQ(image, QLatin1String("IMAGE"));
  EXPECT_EQ(image, std::optional<QString>(QStringLiteral("IMAGE")));
  EXPECT_NE(image, std::optional<QString>());
  // Neither side has any characters, yet they differ, because absence takes part in the
  // comparison.
  EXPECT_NE(OptionalText(), "");
  EXPECT_NE(OptionalText(), std::optional<QString>(QString()));
  OptionalText changed = image;
  changed.reset();
  EXPECT_EQ(changed, std::nullopt);
  // Even a null QString makes the value present again after the reset.
  changed.emplace(QString());
  EXPECT_TRUE(changed.has_value());
}

// The record's JSON still tells an empty member from an absent one.
TEST(OptionalText, RecordWritesEmptyAndAbsentMembersApart) {
  // The default QJsonValue is a JSON null, so one object holds both an empty text and an absent
  // one.
  const messageModel record = messageModel::fromJson(QJsonObject{{"messageText", ""}, {"fileName", QJsonValue()}});
  EXPECT_TRUE(record.storedMessageText.has_value());
  EXPECT_FALSE(record.fileName.has_value());
  const QByteArray json = record.toJson().toJsonBytes();
  EXPECT_TRUE(json.contains(R"("MessageText":"")")) << json.constData();
  EXPECT_TRUE(json.contains(R"("FileName":null)")) << json.constData();
}
