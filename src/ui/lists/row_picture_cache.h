#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>

class NetworkPicture;

// The round pictures of list rows: each address is fetched once, decoded once,
// and scaled once per diameter, so painting a row never decodes anything.
class RowPictureCache : public QObject {
  Q_OBJECT
 public:
  explicit RowPictureCache(QObject* parent = nullptr);

  // The picture of `url` cut to a circle of `diameter` device pixels; a null
  // image until it has arrived, and for good when it could not be loaded.
  // Asking starts the fetch.
  QImage circle(const QString& url, int diameter);
  // How many pictures were decoded (each arrived address counts once).
  int decodedCount() const { return int(m_originals.size()); }

 signals:
  // A picture arrived; rows that show it paint again.
  void arrived();

 private:
  QHash<QString, QImage> m_originals;
  QHash<QPair<QString, int>, QImage> m_circles;
  QHash<QString, QPointer<NetworkPicture>> m_loading;
  QSet<QString> m_failed;
};
