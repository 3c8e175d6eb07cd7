#pragma once

#include <optional>
#include <utility>

#include <QString>

#include "faults.h"

namespace fake {

// A fault written on the command line as PATH=KIND[:ARGUMENTS][@COUNT]:
//   /api/home/chats=status:500            the next request answers 500 (empty body)
//   /api/home/chats=status:400:{"a":1}    ... with that body
//   /api/message/*=delay:3000@always      every answer 3000 ms late
//   /api/auth/login/otp=drop@3            three requests dropped without an answer
//   /api/user/profile=malformed           the real status, a body that is not JSON
//   /api/user/profile=truncated           the real status, half the real body
//   /api/message/send-text=empty          the real status (the message is sent), an empty body
//   /api/home/chats=wrong-kinds:chatId,title
//   /api/home/chats=huge:100000000        200 with a JSON answer of that many bytes
//   /api/home/chats=huge:100000000:500    ... with status 500
// COUNT is a number of requests or "always"; one request when absent.
struct PathFault {
  QString path;
  Fault fault;
};

// The fault `text` describes, or nothing with `error` saying what is wrong.
std::optional<PathFault> parsePathFault(const QString& text, QString* error);

}  // namespace fake
