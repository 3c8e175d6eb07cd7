#pragma once

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

// A bare HTTP client for the fake backend's own tests: what goes over the wire
// is exactly what the test writes, with none of the product's request code.
struct WireReply {
  int status = 0;
  QByteArray body;
  QByteArray contentType;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;

  QJsonObject json() const;
  QJsonValue data() const { return json().value(QStringLiteral("data")); }
};

struct FormFile {
  QString partName;
  QString fileName;
  QByteArray bytes;
  QByteArray contentType = "application/octet-stream";
};

class WireClient {
 public:
  explicit WireClient(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

  // Sent as "Authorization: Bearer <token>" from now on ("" sends none).
  void setToken(const QString& token) { m_token = token; }

  WireReply get(const QString& pathAndQuery);
  WireReply post(const QString& pathAndQuery, const QJsonObject& body);
  WireReply post(const QString& pathAndQuery, const QByteArray& body = {},
                 const QByteArray& contentType = "application/json");
  WireReply postForm(const QString& pathAndQuery, const QList<QPair<QString, QString>>& fields,
                     const QList<FormFile>& files);

  // Starts a GET and returns at once; the reply is the caller's.
  QNetworkReply* startGet(const QString& pathAndQuery);
  static WireReply finish(QNetworkReply* reply);

 private:
  QNetworkRequest request(const QString& pathAndQuery) const;

  QNetworkAccessManager m_manager;
  QString m_baseUrl;
  QString m_token;
};
