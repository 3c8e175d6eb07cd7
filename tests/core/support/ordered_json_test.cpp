/*
 * JSON values are built, changed, walked and converted, then compared as bytes or as values with
 * what Qt makes of the same data. Qt's own compact writer is the reference for escapes and number
 * formats. Member order is checked against literal bytes, because QJsonObject sorts its keys and
 * could not show it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/qt_printers.h"
#include "support/ordered_json.h"

namespace {

QByteArray qtCompact(const QJsonArray& array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); }

// Puts one raw UTF-16 unit between two copies of the text, so an unpaired surrogate is tested with
// ordinary characters on both sides.
QString withUnit(const char16_t* text, char16_t unit) {
  return QString::fromUtf16(text) + QChar(unit) + QString::fromUtf16(text);
}

}  // namespace

TEST(OrderedJson, WritesTheSameBytesAsQJsonDocumentForEveryKindOfValue) {
  QJsonArray values;
  for (const char16_t* text : {u"", u"plain", u"quote \" backslash \\ slash /", u"\b\f\n\r\t", u"\x01\x1f\x7f",
                               u"é ü 中文", u"😀 emoji", u"null"})
    values.append(QString::fromUtf16(text));
  values.append(withUnit(u"lone", 0xD800));  // a high surrogate without its partner
  values.append(withUnit(u"lone", 0xDFFF));
  // JSON has no form for NaN or infinity, and Qt writes both as null, so the same is expected
  // here.
  for (double number : {0.0, -0.0, 0.1, 2.5, -1.25, 1e-7, 5e-324, 1.5e15, 1e16, 1e21, -1e300,
                        std::numeric_limits<double>::max(), std::nan(""), std::numeric_limits<double>::infinity()})
    values.append(number);
  // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would write
  // 9007199254740992.
  for (qint64 number : {qint64(0), qint64(-1), qint64(1000000), qint64(9007199254740993),
                        std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
    values.append(number);
  values.append(true);
  values.append(false);
  values.append(QJsonValue::Null);
  values.append(QJsonArray{});
  values.append(QJsonObject{});
  // QJsonObject hands out "a" before "z" whatever the order here, so the converted value has to
  // follow that order to match.
  values.append(QJsonObject{{"z", 1}, {"a", QJsonArray{1, "two", QJsonObject{{"k\n", QJsonValue::Null}}}}});

  EXPECT_EQ(OrderedJson::fromJsonValue(values).toJsonBytes(), qtCompact(values));
}

TEST(OrderedJson, KeepsMembersInTheOrderTheyWereAdded) {
  // The keys are out of alphabetical order at both levels, so a sorting container would fail the
  // comparison. An empty optional is written as null and its member is kept.
  const OrderedJson body =
      OrderedJson::object()
          .add("messageText", "hi")
          .add("chatType", "USER")
          .add("receiverId", "17")
          .add("groupId", "")
          .add("replyToMessageId", qint64(9007199254740993))
          .add("nested", OrderedJson::object().add("b", 1).add("a", OrderedJson::list({true, 2.5})))
          .add("absent", std::optional<QString>());
  EXPECT_EQ(body.toJsonBytes(),
            R"({"messageText":"hi","chatType":"USER","receiverId":"17","groupId":"",)"
            R"("replyToMessageId":9007199254740993,"nested":{"b":1,"a":[true,2.5]},"absent":null})");
}

TEST(OrderedJson, SetReplacesAMemberWhereItStandsAndLookupFindsIt) {
  OrderedJson body = OrderedJson::object().add("username", "ann").add("password", "secret").add("device", 3);
  // "password" keeps its second place with the new value, while "extra", which was not there, goes
  // to the end.
  body.set("password", "***").set("extra", false);
  EXPECT_EQ(body.toJsonBytes(), R"({"username":"ann","password":"***","device":3,"extra":false})");

  // A missing key gives a null pointer, so the result is asserted before it is dereferenced.
  ASSERT_NE(body.find(u"device"), nullptr);
  EXPECT_EQ(body.find(u"device")->toInteger(), 3);
  EXPECT_EQ(body.find(u"username")->toText(), "ann");
  EXPECT_EQ(body.find(u"missing"), nullptr);
  // Asking a value of another kind for its members or items gives an empty list and no failure.
  EXPECT_TRUE(OrderedJson("text").members().empty());
  EXPECT_TRUE(OrderedJson(1).items().empty());
}

TEST(OrderedJson, WalkingMembersBuildsACopy) {
  const OrderedJson body = OrderedJson::object().add("otp", "123456").add("list", OrderedJson::list({1, 2}));
  OrderedJson copy = OrderedJson::object();
  for (const OrderedJson::Member& member : body.members()) copy.add(member.key, member.value);
  EXPECT_EQ(copy, body);
  EXPECT_EQ(body.find(u"list")->items().size(), 2u);
}

TEST(OrderedJson, ConvertsToAndFromQJsonValueWithoutLosingDigits) {
  const QByteArray bytes = R"({"big":9007199254740993,"real":0.1,"list":[null,"x",{"b":false,"a":-3}],"n":null})";
  const QJsonObject parsed = QJsonDocument::fromJson(bytes).object();

  const OrderedJson value = OrderedJson::fromJsonValue(parsed);
  // Integers and reals stay separate kinds, which is what keeps the last digit of the big number.
  EXPECT_EQ(value.find(u"big")->kind(), OrderedJson::Kind::Integer);
  EXPECT_EQ(value.find(u"big")->toInteger(), 9007199254740993);
  EXPECT_EQ(value.find(u"real")->kind(), OrderedJson::Kind::Double);
  EXPECT_EQ(value.toJsonObject(), parsed);
  EXPECT_EQ(value.toJsonValue(), QJsonValue(parsed));
  // A value that is not an object converts to an empty QJsonObject.
  EXPECT_EQ(OrderedJson("x").toJsonObject(), QJsonObject());
}
