#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class NetworkPicture;

// A round avatar: a coloured disc showing a picture from a public address when
// one is given and arrives, else a short text (usually an initial) centred on it.
class CircleAvatar : public QWidget {
  Q_OBJECT
 public:
  CircleAvatar(int radius, const QColor& background, QWidget* parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString& text);
  // Starts loading the picture; an empty address means none.
  void setPictureUrl(const QString& url);
  bool hasPicture() const { return !m_picture.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_background;
  QString m_text;
  QImage m_picture;
  QPointer<NetworkPicture> m_loader;
};
