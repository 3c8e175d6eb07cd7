#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class PictureRequest;

// A round avatar: a coloured disc showing a picture from a public address when
// one is given and arrives, else a short text (usually an initial) centred on it.
// The picture comes from the shared picture cache, scaled once to cover the disc.
class CircleAvatar : public QWidget {
  Q_OBJECT
 public:
  CircleAvatar(int radius, const QColor& background, QWidget* parent = nullptr);

  QString text() const { return m_text; }
  void setText(const QString& text);
  // Starts loading the picture; an empty address means none.
  void setPictureUrl(const QString& url);
  const QString& pictureUrl() const { return m_pictureUrl; }
  bool hasPicture() const { return !m_picture.isNull(); }
  const QPixmap& picture() const { return m_picture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor m_background;
  QString m_text;
  QString m_pictureUrl;
  QPixmap m_picture;
  QPointer<PictureRequest> m_request;
};
