#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace fake {

// One request exactly as a client sent it.
struct RecordedRequest {
  QString method;  // "GET", "POST", ...
  QString path;    // decoded, without the query
  QString query;   // as sent, percent-encoding kept, without "?"
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QString scheme;  // "https" or "http"

  // The value of the header named `name` (any case); empty when absent.
  QByteArray header(const QByteArray& name) const;
  bool hasHeader(const QByteArray& name) const;
  // The body read as a JSON object; empty when it is none.
  QJsonObject jsonBody() const;
  // The query parameters, "+" read as a blank and percent escapes resolved.
  QList<QPair<QString, QString>> queryItems() const;
  QString queryValue(const QString& name) const;  // the first one; null when absent
};

// Every request received, oldest first, until cleared.
class RequestLog {
 public:
  void add(RecordedRequest request) {
    if (m_observer) m_observer(request);
    m_requests.push_back(std::move(request));
  }
  // `observer` sees every request as it is added.
  void observe(std::function<void(const RecordedRequest&)> observer) { m_observer = std::move(observer); }
  const std::vector<RecordedRequest>& all() const { return m_requests; }
  std::vector<RecordedRequest> to(const QString& path) const;
  void clear() { m_requests.clear(); }

 private:
  std::vector<RecordedRequest> m_requests;
  std::function<void(const RecordedRequest&)> m_observer;
};

}  // namespace fake
