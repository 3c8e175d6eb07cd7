/*
 * Keeps the faults that tests queue for a path and spoils replies with them. The factories each
 * build one Fault, FaultTable hands out the next one for a request and counts its uses, and
 * spoiled applies those kinds that alter a reply's body.
 */
#include "faults.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>

namespace fake {
namespace {
QJsonValue ofAnotherKind(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return 12345;
    // A whole number keeps its digits, 5 becoming "5"; one with a fraction gives "0", toInteger's
    // default.
    case QJsonValue::Double: return QString::number(value.toInteger(), 10);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
    case QJsonValue::Object: return QStringLiteral("[structure]");
    default: return false;
  }
}

QJsonValue withWrongKinds(const QJsonValue& value, const QStringList& members);

QJsonObject objectWithWrongKinds(const QJsonObject& object, const QStringList& members) {
  QJsonObject changed;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const bool leaf = !it.value().isObject() && !it.value().isArray();
    // A named member is replaced whole, even an object or array. With no names, every plain member
    // changes. For the name "id", {"id":7,"user":{"id":"a"}} becomes
    // {"id":"7","user":{"id":12345}}.
    if (members.contains(it.key()) || (members.isEmpty() && leaf))
      changed.insert(it.key(), ofAnotherKind(it.value()));
    else
      changed.insert(it.key(), withWrongKinds(it.value(), members));
  }
  return changed;
}

QJsonValue withWrongKinds(const QJsonValue& value, const QStringList& members) {
  if (value.isObject()) return objectWithWrongKinds(value.toObject(), members);
  if (!value.isArray()) return value;
  QJsonArray changed;
  // Plain elements come back unchanged, even when no names are given; only members of objects
  // change kind.
  for (const QJsonValue& element : value.toArray()) changed.append(withWrongKinds(element, members));
  return changed;
}
}  // namespace

Fault Fault::answer(int status, QByteArray body) {
  Fault fault;
  fault.status = status;
  fault.body = std::move(body);
  return fault;
}

Fault Fault::hugeMessage(qint64 bytes, int status) {
  static constexpr char opening[] = R"({"success":false,"message":")";
  static constexpr char closing[] = R"("})";
  static_assert(sizeof opening - 1 + sizeof closing - 1 == kHugeMessageFrame);
  QByteArray body(opening);
  // The frame takes 30 bytes, so 100 asks for 70 letters. Sizes below the frame give an empty
  // message and a body of 30 bytes.
  body.append(QByteArray(qsizetype(std::max<qint64>(0, bytes - kHugeMessageFrame)), 'x'));
  body.append(closing);
  return answer(status, std::move(body));
}

Fault Fault::delayed(std::chrono::milliseconds delay) {
  Fault fault;
  fault.kind = Kind::Delay;
  fault.delay = delay;
  return fault;
}

Fault Fault::dropConnection() {
  Fault fault;
  fault.kind = Kind::DropConnection;
  return fault;
}

Fault Fault::malformedJson() {
  Fault fault;
  fault.kind = Kind::MalformedJson;
  return fault;
}

Fault Fault::truncatedJson() {
  Fault fault;
  fault.kind = Kind::TruncatedJson;
  return fault;
}

Fault Fault::emptyBody() {
  Fault fault;
  fault.kind = Kind::EmptyBody;
  return fault;
}

Fault Fault::wrongKinds(QStringList members) {
  Fault fault;
  fault.kind = Kind::WrongKinds;
  fault.members = std::move(members);
  return fault;
}

void FaultTable::add(const QString& path, Fault fault) {
  // A fault with no uses left would never be counted down to its removal, so it is not queued.
  if (fault.remaining != 0) m_faults[path].push_back(std::move(fault));
}

std::optional<Fault> FaultTable::take(const QString& path) {
  auto entry = m_faults.find(path);
  if (entry == m_faults.end()) {
    // An exact path goes before any pattern; among patterns the first in the table's order wins. A
    // lone "*" matches every path.
    entry = std::find_if(m_faults.begin(), m_faults.end(), [&](const auto& candidate) {
      const QString& pattern = candidate.first;
      return pattern.endsWith(QLatin1Char('*')) && path.startsWith(QStringView(pattern).chopped(1));
    });
    if (entry == m_faults.end()) return std::nullopt;
  }
  std::deque<Fault>& queue = entry->second;
  Fault fault = queue.front();
  // A count of 2 drops to 1 and stays in front; at 0 the next fault moves up. A negative count is
  // never used up and holds back those queued behind it.
  if (queue.front().remaining > 0 && --queue.front().remaining == 0) queue.pop_front();
  // Without empty queues in the table, front() above is always valid, and a used-up exact path
  // falls back to the patterns.
  if (queue.empty()) m_faults.erase(entry);
  return fault;
}

Reply spoiled(const Reply& reply, const Fault& fault) {
  Reply changed = reply;
  switch (fault.kind) {
    case Fault::Kind::MalformedJson: changed.body = QByteArrayLiteral("{\"success\": tru<html>"); break;
    // A body of 101 bytes keeps its first 50.
    case Fault::Kind::TruncatedJson: changed.body = reply.body.left(reply.body.size() / 2); break;
    case Fault::Kind::EmptyBody: changed.body.clear(); break;
    case Fault::Kind::WrongKinds: {
      // A body that is not a JSON object turns into an empty one.
      const QJsonValue answer = withWrongKinds(QJsonDocument::fromJson(reply.body).object(), fault.members);
      changed.body = QJsonDocument(answer.toObject()).toJson(QJsonDocument::Compact);
      break;
    }
    // The other kinds do not concern the body and leave the reply as it is.
    default: break;
  }
  return changed;
}

}  // namespace fake
