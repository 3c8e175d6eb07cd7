#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

// The round pictures of list rows, from the shared PictureCache (fetched,
// decoded and scaled there, once per size, off the UI thread) and cut to a
// circle once per diameter here, so painting a row never decodes anything.
class RowPictureCache : public QObject {
  Q_OBJECT
 public:
  explicit RowPictureCache(QObject* parent = nullptr);

  // The picture of `url` cut to a circle of `diameter` device pixels; a null
  // image until it has arrived, and for good when it could not be loaded.
  // Asking starts the fetch.
  QImage circle(const QString& url, int diameter);

 signals:
  // A picture arrived, or all were forgotten; rows that show one paint again.
  void arrived();

 private:
  QHash<QPair<QString, int>, QImage> m_circles;
  QSet<QString> m_waiting;  // addresses asked for and not in yet
};
