// Strict reading of requests: a body that lacks a member, has one of another
// kind or carries one the endpoint does not take is answered 400 with a
// "message" naming it, and so are bad query parameters and multipart forms.
#include <QJsonArray>
#include <QJsonDocument>

#include "demo_files.h"
#include "wire_test.h"

namespace {
// One endpoint with a body it accepts. The test derives the bad bodies from it by changing one
// member at a time. A member in neither list must be present and not null; one may be optional and
// still refuse null, as phoneNumber does.
struct BodyCase {
  const char* path;
  QJsonObject goodBody;
  QStringList optionalMembers;
  QStringList nullableMembers;
};

// Gives a value of the wrong JSON kind: a string becomes the number 5, a number the string "5",
// and anything else, such as true, an array, an object or null, the string "x". The "5" catches a
// reader that would quietly convert text to a number.
QJsonValue ofAnotherKind(const QJsonValue& value) {
  if (value.isString()) return 5;
  if (value.isDouble()) return QStringLiteral("5");
  return QStringLiteral("x");
}

class Validation : public WireTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it makes the users and the HTTPS client that signIn() gives the
    // token to.
    WireTest::SetUp();
    // Stays outside the group made below, so that the add-member case has somebody to add.
    newcomer = addUser(QStringLiteral("Dev"), QStringLiteral("Shah"), QStringLiteral("9876500004"));
    signIn(me);
    groupId = state().groups.create(QStringLiteral("Team"), me, {priya, rohan}, state().nowMs()).id;
    // Gives the send-text case a stored message to reply to.
    firstMessageId = addMessage(priya, me, QStringLiteral("hi"));
    appId =
        state().credentials.addApplication({0, QStringLiteral("App"), QStringLiteral("https://a.example"), {}, {}}).id;
  }

  // Checks for status 400, a "message" that contains `member`, and a non-empty "errors" array.
  // `what` only labels a failure, which matters as most calls come from a loop.
  void expectRefused(const WireReply& reply, const QString& member, const std::string& what) {
    EXPECT_EQ(reply.status, 400) << what;
    EXPECT_TRUE(reply.json().value("message").toString().contains(member)) << what << ": " << reply.body.toStdString();
    EXPECT_FALSE(reply.json().value("errors").toArray().isEmpty()) << what;
  }

  QString newcomer, groupId;
  qint64 firstMessageId = 0;
  qint64 appId = 0;
};

TEST_F(Validation, JsonBodiesMustHaveEveryMemberOfItsKindAndNoOther) {
  // A second session of the same user, opened on the state directly. WireTest::signIn() would hand
  // its token to https(), and the logout case, which ends this session, would then sign the test
  // itself out.
  const QString otherSession = state().signIn(me).sessionId;
  const QJsonObject device{
      {"deviceId", "d1"}, {"deviceName", "PC"}, {"deviceType", "Desktop"}, {"fcmToken", "f"}, {"ipAddress", "1.1.1.1"}};
  // The cases run in this order on one backend, and each ends with an accepted request that may
  // change its state. That is why rohan is the one removed from the group and newcomer the one
  // added: neither change gets in the way of the other cases.
  const std::vector<BodyCase> cases{
      {"/api/auth/generate-otp",
       {{"userId", me}, {"phoneNumber", "9876500001"}, {"otpType", "ALL"}, {"device", device}},
       {"phoneNumber", "device"},
       {}},
      {"/api/auth/verify-otp", {{"UserId", me}, {"OtpCode", "123456"}, {"OtpType", "Mobile"}}, {}, {}},
      {"/api/auth/login/otp", {{"username", "9876500001"}, {"otp", "000000"}, {"device", device}}, {}, {}},
      {"/api/auth/signup",
       {{"FirstName", "New"},
        {"LastName", "User"},
        {"BirthDate", "1990-01-31"},
        {"Email", "n@example.com"},
        {"MobileNo", "9876500009"},
        {"CountryCode", "+91"},
        {"Password", "pw"}},
       {},
       {"BirthDate"}},
      {"/api/user/updateprofile",
       {{"UserId", me},
        {"FirstName", "Me"},
        {"LastName", "Myself"},
        {"BirthDate", QJsonValue()},
        {"About", ""},
        {"CompanyName", ""},
        {"Designation", ""},
        {"Email", ""},
        {"MobileNo", "9876500001"}},
       {},
       {"UserId", "BirthDate"}},
      {"/api/device/logout",
       {{"sessionId", otherSession},
        {"deviceId", ""},
        {"fcmToken", ""},
        {"ipAddress", "0.0.0.0"},
        {"deviceName", "Unknown Device"},
        {"deviceType", "Unknown"},
        {"isActive", true}},
       {},
       {}},
      {"/api/account/save-account",
       {{"id", 0}, {"appId", appId}, {"nickname", "n"}, {"username", "u"}, {"password", "p"}},
       {},
       {"appId"}},
      {"/api/message/send-text",
       {{"messageText", "hello"},
        {"chatType", "USER"},
        {"receiverId", priya},
        {"groupId", ""},
        {"replyToMessageId", firstMessageId}},
       {"replyToMessageId"},
       {}},
      {"/api/group/create", {{"groupName", "G"}, {"memberIds", QJsonArray{priya}}}, {}, {}},
      {"/api/group/groupadmin-member",
       {{"GroupId", groupId}, {"UserId", priya}, {"IsAdmin", true}, {"SenderId", me}},
       {},
       {"SenderId"}},
      {"/api/group/remove-member", {{"GroupId", groupId}, {"UserId", rohan}, {"SenderId", me}}, {}, {"SenderId"}},
      {"/api/group/add-member", {{"GroupId", groupId}, {"UserId", newcomer}}, {}, {}},
  };
  for (const BodyCase& c : cases) {
    const QString path = QString::fromLatin1(c.path);
    const std::string where = c.path;
    // Sends up to three bodies for each member: without it, with another kind of value, and with
    // null. Only one member differs from the good body each time, so the refusal must name that
    // one.
    for (auto it = c.goodBody.begin(); it != c.goodBody.end(); ++it) {
      const std::string member = where + " " + it.key().toStdString();
      QJsonObject without = c.goodBody;
      without.remove(it.key());
      const WireReply missing = https().post(path, without);
      // Leaving out an optional member must not count as a bad request. Such a request may be
      // carried out, so it can change the state before the good body is sent.
      if (c.optionalMembers.contains(it.key()))
        EXPECT_NE(missing.status, 400) << member;
      else
        expectRefused(missing, it.key(), member + " missing");
      QJsonObject mistyped = c.goodBody;
      // For "receiverId", a string, this sends 5; for "isActive", true, it sends "x". A BirthDate
      // that is null in the good body also becomes "x", which must be refused although null is
      // allowed.
      mistyped[it.key()] = ofAnotherKind(it.value());
      expectRefused(https().post(path, mistyped), it.key(), member + " of another kind");
      if (!c.nullableMembers.contains(it.key())) {
        QJsonObject nulled = c.goodBody;
        nulled[it.key()] = QJsonValue();
        expectRefused(https().post(path, nulled), it.key(), member + " null");
      }
    }
    QJsonObject extra = c.goodBody;
    extra[QStringLiteral("unexpectedKey")] = 1;
    expectRefused(https().post(path, extra), QStringLiteral("unexpectedKey"), where + " extra member");
    // These bodies fail as a whole, so no member name is looked for: an array in place of an
    // object, JSON that is cut off, and good JSON sent as text/plain.
    EXPECT_EQ(https().post(path, QByteArrayLiteral("[]")).status, 400) << where;
    EXPECT_EQ(https().post(path, QByteArrayLiteral("{\"a\":")).status, 400) << where;
    EXPECT_EQ(https().post(path, QJsonDocument(c.goodBody).toJson(), "text/plain").status, 400) << where;
    // Sent last, because it may use up what the case needs, such as the session to log out. Its
    // 200 shows that the refusals above came from the change and not from the rest of the body.
    EXPECT_EQ(https().post(path, c.goodBody).status, 200) << where << " with the good body";
  }
}

// deviceId is a number where a string is due. The message must give the dotted path
// "device.deviceId", not the bare key.
TEST_F(Validation, NestedMembersAreNamedWithTheirPath) {
  const QJsonObject body{{"username", "9876500001"}, {"otp", "1"}, {"device", QJsonObject{{"deviceId", 7}}}};
  expectRefused(https().post(QStringLiteral("/api/auth/login/otp"), body), QStringLiteral("device.deviceId"), "nested");
}

TEST_F(Validation, QueryParametersMustBePresentAndWhole) {
  // For limit, the cases are missing, not a number, zero, a fraction and too large. The first
  // DeviceLoginLogout path lacks DeviceHeight; the second has it but asks for RequestType=1. A
  // GroupName of "%20" decodes to a single space, which counts as no name.
  const std::vector<std::pair<const char*, QString>> cases{
      {"GET", "/api/chat/messages/" + priya},
      {"GET", "/api/chat/messages/" + priya + "?limit=abc"},
      {"GET", "/api/chat/messages/" + priya + "?limit=0"},
      {"GET", "/api/chat/messages/" + priya + "?limit=10&beforeMessageId=x"},
      {"GET", "/api/group/messages/" + groupId + "?limit=1.5"},
      {"GET", "/api/data/DeviceLoginLogout?RequestType=0&DeviceClientID=a&DeviceType=b&DeviceWidth=10"},
      {"GET",
       "/api/data/"
       "DeviceLoginLogout?RequestType=1&DeviceClientID=a&DeviceType=b&DeviceWidth=1&DeviceHeight=1"},
      {"GET", "/api/user/search-advanced?limit=5"},
      {"GET", "/api/user/search-advanced?query=Bo&limit=500"},
      {"POST", "/api/message/deleteusermessage"},
      {"POST", "/api/message/deleteusermessage?messageid=abc"},
      {"POST", "/api/group/ModifyGroupName?GroupId=" + groupId},
      {"POST", "/api/group/ModifyGroupName?GroupId=" + groupId + "&GroupName=%20"},
      {"GET", "/api/group/my-groups"},
      {"POST", "/api/account/remove-account/first"},
  };
  for (const auto& [method, path] : cases) {
    // The method is compared by its text, as the operands are C strings. A POST goes out with the
    // default empty body, so only the path and the query can be at fault.
    const WireReply reply = QLatin1String(method) == QLatin1String("GET") ? https().get(path) : https().post(path);
    EXPECT_EQ(reply.status, 400) << method << " " << path.toStdString();
    EXPECT_FALSE(reply.json().value("message").toString().isEmpty()) << path.toStdString();
  }
}

TEST_F(Validation, FileMessagesNeedEveryFieldAndOnePartFile) {
  const QList<QPair<QString, QString>> fields{
      {"SenderId", me}, {"MessageText", "caption"}, {"MessageType", "IMAGE"}, {"ReceiverId", priya}, {"GroupId", ""}};
  const FormFile file{QStringLiteral("File"), QStringLiteral("a.png"), QByteArrayLiteral("png")};
  const QString path = QStringLiteral("/api/message/send-file");
  // Leaves out one field per round. GroupId is among them: it is empty in a message to a user but
  // still has to be sent.
  for (int i = 0; i < fields.size(); ++i) {
    QList<QPair<QString, QString>> without = fields;
    without.removeAt(i);
    EXPECT_EQ(https().postForm(path, without, {file}).status, 400) << fields[i].first.toStdString();
  }
  EXPECT_EQ(https().postForm(path, fields + QList<QPair<QString, QString>>{{"Extra", "x"}}, {file}).status, 400);
  EXPECT_EQ(https().postForm(path, fields, {}).status, 400);
  // Part names are matched with their case: "file" is refused where "File" is due. The next
  // request has the right name but an empty file, and the one after it sends two files.
  EXPECT_EQ(https().postForm(path, fields, {{QStringLiteral("file"), QStringLiteral("a.png"), "png"}}).status, 400);
  EXPECT_EQ(https().postForm(path, fields, {{QStringLiteral("File"), QStringLiteral("a.png"), {}}}).status, 400);
  EXPECT_EQ(https().postForm(path, fields, {file, file}).status, 400);
  EXPECT_EQ(https().post(path, QJsonObject{{"SenderId", me}}).status, 400);
  // ReplyToMessageId may be left out, as the accepted form below shows, but when it is sent it has
  // to be a number.
  EXPECT_EQ(https().postForm(path, fields + QList<QPair<QString, QString>>{{"ReplyToMessageId", "x"}}, {file}).status,
            400);
  EXPECT_EQ(https().postForm(path, fields, {file}).status, 200);
}

TEST_F(Validation, PictureUploadsTakeOnlyThePartFile) {
  const QString path = QStringLiteral("/api/user/upload-profile-image");
  // The part is called "file" here, in lower case, unlike in file messages. The picture is a real
  // 4 by 4 PNG, since the bytes have to decode.
  const FormFile picture{QStringLiteral("file"), QStringLiteral("me.png"), fake::solidPng(4, 4, Qt::blue)};
  EXPECT_EQ(https().postForm(path, {{"name", "x"}}, {picture}).status, 400);
  // A profile picture must decode as one.
  EXPECT_EQ(https().postForm(path, {}, {{QStringLiteral("file"), QStringLiteral("me.png"), "png"}}).status, 400);
  EXPECT_EQ(https().postForm(path, {}, {{QStringLiteral("File"), QStringLiteral("me.png"), "png"}}).status, 400);
  // The content type names no boundary, so the body can't be split into parts.
  EXPECT_EQ(https().post(path, QByteArrayLiteral("--x--"), "multipart/form-data").status, 400);
  EXPECT_EQ(https().postForm(path, {}, {picture}).status, 200);
}

TEST_F(Validation, MessageEditsTakeOneJsonString) {
  // The message is from the signed-in user, so the refusals below are about the body or the path
  // and not about who wrote it.
  const qint64 mine = addMessage(me, priya, QStringLiteral("hi"));
  const QString path = QStringLiteral("/api/message/update-groupmessage/%1").arg(mine);
  // In turn: an object, nothing at all, two strings, text without quotes, and a string of blanks
  // only. The body has to be one JSON string with some text in it.
  for (const QByteArray& body :
       {QByteArrayLiteral("{\"text\":\"x\"}"), QByteArrayLiteral(""), QByteArrayLiteral("\"a\",\"b\""),
        QByteArrayLiteral("Hello"), QByteArrayLiteral("\"  \"")})
    EXPECT_EQ(https().post(path, body).status, 400) << body.toStdString();
  // The same bytes are accepted below as application/json, so here the content type alone is the
  // reason.
  EXPECT_EQ(https().post(path, QByteArrayLiteral("\"Hello\""), "text/plain").status, 400);
  EXPECT_EQ(https().post(QStringLiteral("/api/message/update-groupmessage/x"), QByteArrayLiteral("\"Hello\"")).status,
            400);
  EXPECT_EQ(https().post(path, QByteArrayLiteral("\"Hello\"")).status, 200);
}
}  // namespace
