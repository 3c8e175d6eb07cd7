#include "support/http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>

namespace {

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
    manager = new QNetworkAccessManager;
    manager->setAutoDeleteReplies(false);
    manager->setTransferTimeout(int(kTransferTimeLimit.count()));
    qAddPostRoutine(endManager);
  }
  return *manager;
}
