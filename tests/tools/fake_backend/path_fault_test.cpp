// Faults written on the server's command line.
#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

#include "path_fault.h"

using fake::Fault;
using fake::parsePathFault;

// Turns command-line texts into faults and checks the parsed fields without starting a server. A
// text has the form path=kind, with arguments after colons and an optional count after an at sign
// at the end. The tests cover the readable forms, the generated answer of a given size, and the
// texts that must be refused with an error message.
TEST(PathFault, ReadsEveryKindWithItsArgumentsAndCount) {
  struct Case {
    const char* text;
    const char* path;
    Fault::Kind kind;
    int status;
    QByteArray body;
    // The number of requests the fault still serves: 1 when the text gives no count, and -1 for
    // always.
    int remaining;
  };
  // The body with x@y:z shows that only a count at the very end is split off, and that colons
  // after the status belong to the body.
  const Case cases[] = {
      {"/api/home/chats=status:500", "/api/home/chats", Fault::Kind::Answer, 500, "", 1},
      {"/api/home/chats=status:400:{\"a\":\"x@y:z\"}", "/api/home/chats", Fault::Kind::Answer, 400, "{\"a\":\"x@y:z\"}",
       1},
      {"/api/message/*=delay:3000@always", "/api/message/*", Fault::Kind::Delay, 500, "", -1},
      {"/api/auth/login/otp=drop@3", "/api/auth/login/otp", Fault::Kind::DropConnection, 500, "", 3},
      {"/api/user/profile=malformed", "/api/user/profile", Fault::Kind::MalformedJson, 500, "", 1},
      {"/api/user/profile=truncated@1", "/api/user/profile", Fault::Kind::TruncatedJson, 500, "", 1},
      {"/api/message/send-text=empty@2", "/api/message/send-text", Fault::Kind::EmptyBody, 500, "", 2},
      {"/api/home/chats=wrong-kinds:chatId,title", "/api/home/chats", Fault::Kind::WrongKinds, 500, "", 1},
      // A server's error page instead of the profile, on every request.
      {"/api/user/getprofile=status:500:<html><body><h1>500 Internal Server Error</h1></body></html>@always",
       "/api/user/getprofile", Fault::Kind::Answer, 500, "<html><body><h1>500 Internal Server Error</h1></body></html>",
       -1},
      // A conversation's messages refused in so many words.
      {"/api/chat/messages/*=status:200:{\"success\":false,\"message\":\"Try later\"}@always", "/api/chat/messages/*",
       Fault::Kind::Answer, 200, "{\"success\":false,\"message\":\"Try later\"}", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QString error;
    const std::optional<fake::PathFault> pathFault = parsePathFault(QString::fromUtf8(c.text), &error);
    // Stops before the empty optional is dereferenced, and prints the parser's own message.
    ASSERT_TRUE(pathFault) << error.toStdString();
    EXPECT_EQ(pathFault->path, QString::fromLatin1(c.path));
    EXPECT_EQ(pathFault->fault.kind, c.kind);
    EXPECT_EQ(pathFault->fault.remaining, c.remaining);
    // Status and body are compared for answers only. The 500 in the other rows just fills the
    // column and is not checked.
    if (c.kind == Fault::Kind::Answer) {
      EXPECT_EQ(pathFault->fault.status, c.status);
      EXPECT_EQ(pathFault->fault.body, c.body);
    }
  }
  QString error;
  // The number of a delay is read as milliseconds.
  EXPECT_EQ(parsePathFault(QStringLiteral("/a=delay:250"), &error)->fault.delay, std::chrono::milliseconds(250));
  EXPECT_EQ(parsePathFault(QStringLiteral("/a=wrong-kinds:chatId,title"), &error)->fault.members,
            QStringList({QStringLiteral("chatId"), QStringLiteral("title")}));
}

TEST(PathFault, AHugeAnswerIsJsonOfExactlyTheSizeAsked) {
  QString error;
  const std::optional<fake::PathFault> pathFault =
      parsePathFault(QStringLiteral("/api/home/chats=huge:100000:500"), &error);
  ASSERT_TRUE(pathFault) << error.toStdString();
  EXPECT_EQ(pathFault->fault.status, 500);
  EXPECT_EQ(pathFault->fault.body.size(), 100000);
  const QJsonObject answer = QJsonDocument::fromJson(pathFault->fault.body).object();
  EXPECT_EQ(answer.value(QStringLiteral("success")), false);
  // The wrapper {"success":false,"message":""} is 30 characters long, so the message fills the
  // other 99970 to reach the size asked.
  EXPECT_EQ(answer.value(QStringLiteral("message")).toString().size(), 100000 - 30);
  // The status may be left out of a huge answer and is then 200.
  EXPECT_EQ(parsePathFault(QStringLiteral("/a=huge:64"), &error)->fault.status, 200);
  // The parser and the direct call must build the same bytes, so a fault given as text matches one
  // made in code.
  EXPECT_EQ(Fault::hugeMessage(100000, 500).body, pathFault->fault.body);
}

TEST(PathFault, RefusesWhatItCannotRead) {
  // Covers a path without its leading slash, an empty path, a missing kind or argument, statuses
  // out of range on both sides, values that are not numbers and an unknown kind. A size of 10 is
  // refused because the JSON around the message alone needs 30 characters.
  for (const char* text : {"api/home/chats=status:500", "=status:500", "/a", "/a=status", "/a=status:42",
                           "/a=status:600", "/a=delay:soon", "/a=explode", "/a=huge:10", "/a=huge", "/a=drop@0x"}) {
    SCOPED_TRACE(text);
    QString error;
    EXPECT_FALSE(parsePathFault(QString::fromLatin1(text), &error));
    // The result must be empty and the reason filled in, so that a mistyped argument can be
    // explained to the user.
    EXPECT_FALSE(error.isEmpty());
  }
}
