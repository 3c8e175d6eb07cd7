/*
 * Copies each Qt request into a `RecordedRequest`, logs it, takes at most one fault for its path
 * and sends the reply. `handleRequest` leads; `answer` chooses between an injected reply, the
 * endpoint's own and a spoiled one, while `dispatch` finds the route, checks the token and runs
 * the handler. Handlers refuse by throwing `ApiError`, which `dispatch` turns into a reply.
 */
#include "http_front.h"

#include <memory>

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QSslSocket>
#include <QTimer>

namespace fake {
namespace {
QString methodName(QHttpServerRequest::Method method) {
  switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
  }
}

RecordedRequest recorded(const QHttpServerRequest& request, QTcpSocket* socket) {
  // The cast gives null for a plain socket, so such a request is recorded as "http".
  const auto* tls = qobject_cast<QSslSocket*>(socket);
  const bool encrypted = tls && tls->isEncrypted();
  return {methodName(request.method()),
          request.url().path(),
          request.url().query(QUrl::FullyEncoded),
          request.headers(),
          request.body(),
          encrypted ? QStringLiteral("https") : QStringLiteral("http")};
}

Reply injectedAnswer(const Fault& fault) {
  QJsonParseError error;
  // Parsed only to choose the content type; the body goes out unchanged. An empty body does not
  // parse and is sent as plain text.
  QJsonDocument::fromJson(fault.body, &error);
  const bool json = error.error == QJsonParseError::NoError;
  return {fault.status, json ? QByteArrayLiteral("application/json; charset=utf-8") : QByteArrayLiteral("text/plain"),
          fault.body};
}

void send(QHttpServerResponder& responder, const Reply& reply) {
  responder.write(reply.body, {{"Content-Type", reply.contentType}},
                  static_cast<QHttpServerResponder::StatusCode>(reply.status));
}
}  // namespace

HttpFront::HttpFront(const Router& router, BackendState& state, RequestLog& log, FaultTable& faults, QObject* parent)
    : QAbstractHttpServer(parent), m_router(router), m_state(state), m_log(log), m_faults(faults) {}

bool HttpFront::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
  const RecordedRequest call = recorded(request, socket);
  // Logged before a fault can act, so dropped requests are recorded too.
  m_log.add(call);
  // `take` counts the fault down, so it must run just once for each request.
  const std::optional<Fault> fault = m_faults.take(call.path);
  if (fault && fault->kind == Fault::Kind::DropConnection) {
    socket->abort();
    // True tells Qt that the request is dealt with; otherwise it would go on to `missingHandler`
    // with the aborted socket.
    return true;
  }
  // The endpoint runs now even under a delay: its changes show at once to other requests, and only
  // the sending waits.
  const Reply reply = answer(call, fault);
  // A responder can be moved but not copied. Shared ownership keeps it alive in the timer's lambda
  // after this method has returned.
  auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
  if (fault && fault->kind == Fault::Kind::Delay) {
    // The socket is the timer's context: when the client gives up first, the
    // answer goes together with the connection.
    QTimer::singleShot(fault->delay, socket, [responder, reply] { send(*responder, reply); });
  } else {
    send(*responder, reply);
  }
  return true;
}

Reply HttpFront::answer(const RecordedRequest& request, const std::optional<Fault>& fault) {
  if (!fault || fault->kind == Fault::Kind::Delay) return dispatch(request);
  // An injected answer skips the endpoint, so the state stays as it was. The kinds below run the
  // endpoint first and then spoil what it said.
  if (fault->kind == Fault::Kind::Answer) return injectedAnswer(*fault);
  return spoiled(dispatch(request), *fault);
}

void HttpFront::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
  QHttpServerResponder responder = makeResponder(request, socket);
  send(responder, ApiError{404, QStringLiteral("Not found"), {}}.reply());
}

Reply HttpFront::dispatch(const RecordedRequest& request) {
  const Router::Match match = m_router.match(request.method, request.path);
  if (!match.route) {
    // A known path with the wrong method gives 405, an unknown path 404.
    return match.pathKnown ? ApiError{405, QStringLiteral("Method not allowed"), {}}.reply()
                           : ApiError{404, QStringLiteral("Not found"), {}}.reply();
  }
  Call call{request, m_state, match.tail};
  if (match.route->access == Access::Bearer && !authorize(call))
    return ApiError{401, QStringLiteral("Unauthorized"), {}}.reply();
  try {
    return match.route->handler(call);
  } catch (const ApiError& error) {
    // Only the answer is replaced: changes made before the throw stay, so handlers should refuse
    // before they change anything.
    return error.reply();
  }
}

bool HttpFront::authorize(Call& call) {
  const QByteArray header = call.request.header("Authorization");
  // The prefix is matched exactly, with its case and its one space; its 7 characters are then cut
  // off to leave the token.
  if (!header.startsWith("Bearer ")) return false;
  const Session* session = m_state.sessions.authorize(QString::fromLatin1(header.mid(7)), m_state.nowMs());
  // A session whose user is no longer found counts as unauthorized too, so handlers behind this
  // check have a caller.
  call.caller = session ? m_state.users.find(session->userId) : nullptr;
  return call.caller != nullptr;
}

}  // namespace fake
