/*
 * Turns a fault written as text into a path and a Fault. parsePathFault() cuts off the path at the
 * front and the count at the end, then splits the rest at colons; faultOf() builds the fault from
 * the kind and its arguments. When either returns nothing it has written the reason through the
 * error pointer, which must not be null.
 */
#include "path_fault.h"

#include <algorithm>

#include <QStringList>

namespace fake {
namespace {

// Text that is not a whole number fails, and so does empty text, which is how a missing argument
// is refused.
std::optional<qint64> number(const QString& text, qint64 least) {
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  if (!ok || value < least) return std::nullopt;
  return value;
}

std::optional<Fault> faultOf(const QString& kind, const QStringList& arguments, QString* error) {
  const auto argument = [&](int index) { return index < arguments.size() ? arguments[index] : QString(); };
  if (kind == QLatin1String("status")) {
    const std::optional<qint64> status = number(argument(0), 100);
    if (!status || *status > 599) {
      *error = QStringLiteral("status takes an HTTP status from 100 to 599");
      return std::nullopt;
    }
    // The split at colons also cut the body, so it is joined again: status:400:{"a":1} arrives as
    // 400, {"a" and 1}, and the last two become {"a":1}.
    return Fault::answer(int(*status), arguments.mid(1).join(QLatin1Char(':')).toUtf8());
  }
  if (kind == QLatin1String("delay")) {
    const std::optional<qint64> milliseconds = number(argument(0), 0);
    if (!milliseconds) {
      *error = QStringLiteral("delay takes milliseconds");
      return std::nullopt;
    }
    return Fault::delayed(std::chrono::milliseconds(*milliseconds));
  }
  if (kind == QLatin1String("drop")) return Fault::dropConnection();
  if (kind == QLatin1String("malformed")) return Fault::malformedJson();
  if (kind == QLatin1String("truncated")) return Fault::truncatedJson();
  if (kind == QLatin1String("empty")) return Fault::emptyBody();
  // Splitting an empty text would give a list with one empty name instead of an empty list.
  if (kind == QLatin1String("wrong-kinds"))
    return Fault::wrongKinds(argument(0).isEmpty() ? QStringList() : argument(0).split(QLatin1Char(',')));
  if (kind == QLatin1String("huge")) {
    const std::optional<qint64> bytes = number(argument(0), kHugeMessageFrame);
    // Only an absent status becomes 200; one that is given but unusable is refused below.
    const std::optional<qint64> status = arguments.size() > 1 ? number(argument(1), 100) : 200;
    if (!bytes || !status || *status > 599) {
      *error = QStringLiteral("huge takes a size in bytes (at least %1) and an optional status").arg(kHugeMessageFrame);
      return std::nullopt;
    }
    return Fault::hugeMessage(*bytes, int(*status));
  }
  *error = QStringLiteral("unknown fault \"%1\"").arg(kind);
  return std::nullopt;
}

}  // namespace

std::optional<PathFault> parsePathFault(const QString& text, QString* error) {
  // The first equals sign ends the path, so later ones may stand in a body.
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  const QString path = text.left(equals);
  // Covers both a missing equals sign (-1) and an empty path (0).
  if (equals <= 0 || !path.startsWith(QLatin1Char('/'))) {
    *error = QStringLiteral("a fault is PATH=KIND, with PATH beginning with \"/\"");
    return std::nullopt;
  }
  QString rest = text.mid(equals + 1);
  int count = 1;
  // A count ends the text; an "@" elsewhere (in a body, say) is the fault's own.
  if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
    const QString times = rest.mid(at + 1);
    const std::optional<qint64> n = number(times, 1);
    if (times == QLatin1String("always")) count = -1;
    if (n && *n <= 1'000'000) count = int(*n);
    // Cuts the text only when a count was read. "drop@3" gives 3 and leaves "drop"; "drop@1"
    // leaves count at 1, so n has to tell it apart from a body holding "a@b", which stays whole.
    if (count != 1 || n) rest.truncate(at);
  }
  QStringList parts = rest.split(QLatin1Char(':'));
  const QString kind = parts.takeFirst();
  std::optional<Fault> fault = faultOf(kind, parts, error);
  if (!fault) return std::nullopt;
  // A count of -1 stands for "always".
  fault->times(count);
  return PathFault{path, std::move(*fault)};
}

}  // namespace fake
