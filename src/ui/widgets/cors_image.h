#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class PictureRequest;

// A picture from a public address in a box of a fixed size, always fitted
// inside the box with its aspect kept. While it loads the box stays empty;
// when loading fails the box shows a light grey fill with a broken-picture icon.
// The picture comes from the shared picture cache, scaled once to fit the box.
class CORSImage : public QWidget {
  Q_OBJECT
 public:
  enum class State { Loading, Loaded, Failed };

  CORSImage(const QString& url, double width, double height, QWidget* parent = nullptr);

  QString url() const { return m_url; }
  State state() const { return m_state; }
  // The picture as drawn: already fitted to the box.
  const QPixmap& picture() const { return m_picture; }

  QSize sizeHint() const override { return size(); }

 signals:
  // Once, when the picture arrived or failed.
  void stateChanged(CORSImage::State state);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onPicture(const QPixmap& picture);

  QString m_url;
  State m_state = State::Loading;
  QPixmap m_picture;
  QPointer<PictureRequest> m_request;
};
