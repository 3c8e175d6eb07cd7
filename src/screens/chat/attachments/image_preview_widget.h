#pragma once

#include <functional>

#include <qcoro/qcorotask.h>
#include <QImage>

#include "navigation/page.h"

class BusyLayer;
class CaptionBar;
class ProgressRing;
class QGraphicsView;
class QPushButton;

// The full-screen preview of a picture: the picture, which the user can zoom
// (wheel) and pan (drag), and a caption to send with it. The page's result is
// the caption exactly as typed when its close button closes it (also while the
// send runs), and nothing after a send.
class ImagePreviewWidget : public Page {
  Q_OBJECT
 public:
  using SendOperation = std::function<QCoro::Task<>(QString caption)>;

  ImagePreviewWidget(QString file, QString fileName, QString initialCaption, SendOperation onSend,
                     QWidget* parent = nullptr);

  QString file() const { return m_file; }
  QString fileName() const { return m_fileName; }
  bool isSending() const { return m_isSending; }
  // Whether the picture has been read and is shown.
  bool hasImage() const { return !m_imageBytes.isNull(); }
  CaptionBar* captionBar() const { return m_captionBar; }
  QPushButton* closeButton() const { return m_close; }
  BusyLayer* busyLayer() const { return m_busyLayer; }

 signals:
  // The picture was read (or could not be): the wait for it is over.
  void imageLoadEnded();

 private:
  QWidget* buildCaptionBar(const QString& initialCaption);
  // Reads and decodes the file off the UI thread; shows it when the page still stands.
  void loadImage();
  void showImage(const QImage& image);
  void close();
  QCoro::Task<> send();

  QString m_file;
  QString m_fileName;
  SendOperation m_onSend;
  bool m_isSending = false;
  QImage m_imageBytes;
  QWidget* m_topBar;
  QPushButton* m_close;
  ProgressRing* m_loading;
  QGraphicsView* m_view;
  CaptionBar* m_captionBar = nullptr;
  BusyLayer* m_busyLayer;
};
