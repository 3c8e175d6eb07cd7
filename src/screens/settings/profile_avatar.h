#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

class NetworkPicture;
class ProgressRing;

// The round picture of the signed-in user in the settings screens: a grey disc
// covered by the picture once it arrives; without a picture address, a person
// icon on the disc; while busy, a small progress ring. A picture that cannot
// be loaded leaves the bare disc.
class ProfileAvatar : public QWidget {
  Q_OBJECT
 public:
  explicit ProfileAvatar(QWidget* parent = nullptr);

  void setDiameter(double diameter);
  void setIconSize(double size);
  // Starts loading `url`; none shows the person icon.
  void setPictureUrl(const std::optional<QString>& url);
  void setBusy(bool busy);

  bool showsPersonIcon() const { return !m_url && !m_busy; }
  bool hasPicture() const { return !m_picture.isNull(); }
  double diameter() const { return m_diameter; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void fetchPicture();

  double m_diameter = 70;
  double m_iconSize = 35;
  std::optional<QString> m_url;
  QImage m_picture;
  bool m_busy = false;
  QPointer<NetworkPicture> m_request;
  ProgressRing* m_ring;
};
