/*
 * Gives read access to a recorded request: headers by name in any casing, the body as JSON and the
 * decoded query. The log picks out its requests by exact path.
 */
#include "recorded_request.h"

#include <QJsonDocument>

namespace fake {
namespace {
// Plus signs are replaced before percent-decoding, so an encoded one survives: a+b%2Bc becomes "a
// b+c".
QString formDecoded(QByteArray part) {
  part.replace('+', ' ');
  return QString::fromUtf8(QByteArray::fromPercentEncoding(part));
}
}  // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers)
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
  for (const auto& header : headers)
    if (header.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// A body that is not JSON, or not an object, gives an empty object.
QJsonObject RecordedRequest::jsonBody() const { return QJsonDocument::fromJson(body).object(); }

QList<QPair<QString, QString>> RecordedRequest::queryItems() const {
  QList<QPair<QString, QString>> items;
  if (query.isEmpty()) return items;
  // Splitting comes before decoding, so an encoded & or = stays part of its name or value.
  for (const QByteArray& part : query.toUtf8().split('&')) {
    if (part.isEmpty()) continue;
    const qsizetype equals = part.indexOf('=');
    if (equals < 0)
      items.append({formDecoded(part), QStringLiteral("")});
    else
      items.append({formDecoded(part.left(equals)), formDecoded(part.mid(equals + 1))});
  }
  return items;
}

// The first item with the name wins; a null string means there is none.
QString RecordedRequest::queryValue(const QString& name) const {
  for (const auto& [key, value] : queryItems())
    if (key == name) return value;
  return {};
}

// Returns copies, in the log's order.
std::vector<RecordedRequest> RequestLog::to(const QString& path) const {
  std::vector<RecordedRequest> matching;
  for (const RecordedRequest& request : m_requests)
    if (request.path == path) matching.push_back(request);
  return matching;
}

}  // namespace fake
