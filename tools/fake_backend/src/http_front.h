#pragma once

#include <QAbstractHttpServer>

#include "faults.h"
#include "router.h"

namespace fake {

// The HTTP side: records each request, lets an injected fault spoil it, and
// otherwise hands it to its endpoint, answering 401 for a missing or bad Bearer
// token on endpoints that need one.
class HttpFront : public QAbstractHttpServer {
 public:
  HttpFront(const Router& router, BackendState& state, RequestLog& log, FaultTable& faults, QObject* parent = nullptr);

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

 private:
  // The endpoint's answer, or what the fault puts in its place.
  Reply answer(const RecordedRequest& request, const std::optional<Fault>& fault);
  Reply dispatch(const RecordedRequest& request);
  bool authorize(Call& call);

  const Router& m_router;
  BackendState& m_state;
  RequestLog& m_log;
  FaultTable& m_faults;
};

}  // namespace fake
