#include "support/http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include "support/tls_trust.h"

namespace {

// Puts the trusted authorities in place before the first encrypted request
// takes its copy of the default TLS configuration; start-up leaves them
// unread until then.
class TrustingManager : public QNetworkAccessManager {
 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* outgoingData) override {
    if (request.url().scheme() == QLatin1String("https")) prepareTrustForConnection();
    return QNetworkAccessManager::createRequest(operation, request, outgoingData);
  }
};

QNetworkAccessManager* manager = nullptr;

// Requests run on a thread of Qt's own; the manager has to end while the
// application still stands, or that thread outlives what it works with.
void endManager() {
  delete manager;
  manager = nullptr;
}

}  // namespace

QNetworkAccessManager& httpClient() {
  if (!manager) {
    manager = new TrustingManager;
    manager->setAutoDeleteReplies(false);
    manager->setTransferTimeout(int(kTransferTimeLimit.count()));
    qAddPostRoutine(endManager);
  }
  return *manager;
}
