#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "navigation/page.h"

class BusyLayer;
class CaptionBar;
class QPushButton;

// The full-screen preview of a file that is not shown as a picture: its name
// on a dark card, and a caption to send with it. The page's result is the
// trimmed caption when its close button closes it, and nothing after a send.
class FilePreviewWidget : public Page {
  Q_OBJECT
 public:
  // Sends the file with the caption it is given; completes when the send is over.
  using SendOperation = std::function<QCoro::Task<>(QString caption)>;

  FilePreviewWidget(QString fileName, QString initialCaption, SendOperation onSend, QWidget* parent = nullptr);

  QString fileName() const { return m_fileName; }
  bool isUploading() const { return m_isUploading; }
  CaptionBar* captionBar() const { return m_captionBar; }
  QPushButton* closeButton() const { return m_close; }
  BusyLayer* busyLayer() const { return m_busyLayer; }

 private:
  QWidget* buildCaptionBar(const QString& initialCaption);
  void close();
  QCoro::Task<> send();
  void setUploading(bool uploading);

  QString m_fileName;
  SendOperation m_onSend;
  bool m_isUploading = false;
  QPushButton* m_close;
  CaptionBar* m_captionBar = nullptr;
  BusyLayer* m_busyLayer;
};
