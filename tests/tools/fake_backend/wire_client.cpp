/*
 * Sends HTTP requests as the tests write them and turns each answer into a plain WireReply. The
 * get and post methods build their request in request(), which adds the bearer token if one is
 * set, and pass the network reply to finish(). That waits for the answer, copies what the tests
 * look at and gives the reply up for deletion. startGet() leaves out the wait, so a test can act
 * while a request is under way and call finish() later.
 */
#include "wire_client.h"

#include <QHttpMultiPart>
#include <QJsonDocument>

#include "support/await.h"

// A body that isn't a JSON object gives an empty object, so a lookup in it finds nothing rather
// than failing.
QJsonObject WireReply::json() const { return QJsonDocument::fromJson(body).object(); }

QNetworkRequest WireClient::request(const QString& pathAndQuery) const {
  // Strict parsing doesn't repair a badly written URL as the default mode would, so mistakes in a
  // test's path aren't hidden.
  QNetworkRequest request(QUrl(m_baseUrl + pathAndQuery, QUrl::StrictMode));
  if (!m_token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + m_token.toLatin1());
  return request;
}

WireReply WireClient::finish(QNetworkReply* reply) {
  // Generous: a busy machine running the sanitizer build is slow, and a reply
  // that never comes still fails its test, only later.
  waitUntil([reply] { return reply->isFinished(); }, std::chrono::minutes(2));
  // When no HTTP answer came, as after a failed handshake, the status is 0 and `error` tells why.
  // readAll() empties the reply, so finish() can be used once per reply.
  WireReply result{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                   reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->error()};
  reply->deleteLater();
  return result;
}

QNetworkReply* WireClient::startGet(const QString& pathAndQuery) { return m_manager.get(request(pathAndQuery)); }

WireReply WireClient::get(const QString& pathAndQuery) { return finish(startGet(pathAndQuery)); }

WireReply WireClient::post(const QString& pathAndQuery, const QJsonObject& body) {
  return post(pathAndQuery, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

WireReply WireClient::post(const QString& pathAndQuery, const QByteArray& body, const QByteArray& contentType) {
  QNetworkRequest outgoing = request(pathAndQuery);
  // An empty content type leaves the header unset here.
  if (!contentType.isEmpty()) outgoing.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  return finish(m_manager.post(outgoing, body));
}

WireReply WireClient::postForm(const QString& pathAndQuery, const QList<QPair<QString, QString>>& fields,
                               const QList<FormFile>& files) {
  auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const auto& [name, value] : fields) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value.toUtf8());
    form->append(part);
  }
  for (const FormFile& file : files) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.partName, file.fileName));
    part.setHeader(QNetworkRequest::ContentTypeHeader, file.contentType);
    part.setBody(file.bytes);
    form->append(part);
  }
  QNetworkReply* reply = m_manager.post(request(pathAndQuery), form);
  // The form is read while it is being sent, so it must live as long as the reply. As the reply's
  // child it is deleted with it, in finish().
  form->setParent(reply);
  return finish(reply);
}
