#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class PictureRequest;

// A round profile picture with an optional ring: a picture from a web address
// (through the shared picture cache) or a local one, else a person icon. A
// picture that cannot be had leaves the disc in its background colour, with
// no icon. Drawn to fill whatever size it is given, so an opener can shrink it
// smoothly. A click is a tap; holding the button, or the context-menu click,
// is a long press (PressAndHold).
class ProfilePictureCircle : public QWidget {
  Q_OBJECT
 public:
  explicit ProfilePictureCircle(QWidget* parent = nullptr);

  // The disc's radius and the ring's width at full size; the widget takes that size.
  void setRadius(double radius, double ringWidth = 0);
  void setColours(const QColor& background, const QColor& ring, const QColor& icon);
  // The icon's size at full size.
  void setIconSize(double size);
  // "" means no address. The picture is fetched at the size set now.
  void setPictureUrl(const QString& url);
  // Shown instead of the address's picture while set.
  void setLocalPicture(const QPixmap& picture);

  QString pictureUrl() const { return m_url; }
  bool hasPicture() const { return !m_picture.isNull() || !m_local.isNull(); }
  // The picture drawn in the disc now (the local one first), or a null pixmap.
  const QPixmap& shownPicture() const { return m_local.isNull() ? m_picture : m_local; }
  bool showsPersonIcon() const { return m_url.isEmpty() && m_local.isNull(); }
  QSize fullSize() const;

 signals:
  void tapped();
  void longPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fetchPicture();

  double m_radius = 50;
  double m_ring = 0;
  double m_iconSize = 50;
  QColor m_background, m_ringColour, m_iconColour;
  QString m_url;
  QPixmap m_picture;
  QPixmap m_local;
  QPointer<PictureRequest> m_request;
};
