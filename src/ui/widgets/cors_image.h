#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class NetworkPicture;

// A picture from a public address in a box of a fixed size, always fitted
// inside the box with its aspect kept. While it loads the box stays empty;
// when loading fails the box shows a light grey fill with a broken-picture icon.
class CORSImage : public QWidget {
  Q_OBJECT
 public:
  enum class State { Loading, Loaded, Failed };

  CORSImage(const QString& url, double width, double height, QWidget* parent = nullptr);

  QString url() const { return m_url; }
  State state() const { return m_state; }
  const QImage& image() const { return m_image; }

  QSize sizeHint() const override { return size(); }

 signals:
  // Once, when the picture arrived or failed.
  void stateChanged(CORSImage::State state);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void onPicture(const QImage& image);

  QString m_url;
  State m_state = State::Loading;
  QImage m_image;
  QPointer<NetworkPicture> m_loader;
};
