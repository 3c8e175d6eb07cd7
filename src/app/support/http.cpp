/*
 * Creates the shared manager with automatic reply deletion switched off, so whoever takes a reply
 * must delete it.
 */
#include "support/http.h"

#include <QNetworkAccessManager>

QNetworkAccessManager& httpClient() {
  static QNetworkAccessManager* manager = [] {
    auto* created = new QNetworkAccessManager;  // lives until the process ends
    created->setAutoDeleteReplies(false);
    return created;
  }();
  return *manager;
}
