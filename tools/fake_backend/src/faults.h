#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <unordered_map>

#include <QHash>  // std::hash<QString>
#include <QStringList>

#include "reply.h"

namespace fake {

// How requests to one path go wrong. A fault applies to its next request only,
// to a number of them, or to every one (`always`).
struct Fault {
  enum class Kind { Answer, Delay, DropConnection, MalformedJson, TruncatedJson, EmptyBody, WrongKinds };

  Kind kind = Kind::Answer;
  int status = 500;                   // Answer
  QByteArray body;                    // Answer
  std::chrono::milliseconds delay{};  // Delay: the real answer, this much later
  QStringList members;                // WrongKinds: the members to change, every one when empty
  int remaining = 1;                  // requests still to spoil; -1 for all

  // Answers with `status` and `body` (JSON when it parses) instead of the endpoint.
  static Fault answer(int status, QByteArray body = {});
  // Answers {"success": false, "message": "xxx…"} of exactly `bytes` bytes
  // (at least its frame's length) with `status`, instead of the endpoint.
  static Fault hugeMessage(qint64 bytes, int status = 200);
  static Fault delayed(std::chrono::milliseconds delay);
  // Closes the connection without an answer. Qt's client tries the request
  // again on new connections, so only `always()` makes it see the failure.
  static Fault dropConnection();
  // The real status with a body that is not JSON at all.
  static Fault malformedJson();
  // The real status with the first half of the real body.
  static Fault truncatedJson();
  // The real status with an empty body: the endpoint did its work, the
  // answer tells nothing of it.
  static Fault emptyBody();
  // The real answer with each named member (anywhere in it) of another kind:
  // texts become numbers, numbers and booleans texts, lists and objects texts.
  static Fault wrongKinds(QStringList members = {});

  Fault& times(int count) {
    remaining = count;
    return *this;
  }
  Fault& always() { return times(-1); }
};

// The faults waiting, by path. A path ending in "*" stands for every path
// that begins with the rest.
class FaultTable {
 public:
  // Faults for the same path take turns in the order they were added.
  void add(const QString& path, Fault fault);
  // The fault that spoils this request, if any; counts it down.
  std::optional<Fault> take(const QString& path);
  void clear() { m_faults.clear(); }

 private:
  std::unordered_map<QString, std::deque<Fault>> m_faults;
};

// The frame of a `hugeMessage` answer, in bytes: its smallest size.
inline constexpr qint64 kHugeMessageFrame = 30;

// `reply` spoiled as a MalformedJson, TruncatedJson, EmptyBody or WrongKinds fault says.
Reply spoiled(const Reply& reply, const Fault& fault);

}  // namespace fake
