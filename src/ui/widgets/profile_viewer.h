#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>

#include "navigation/page.h"

class HeroFlight;
class PageBar;
class PictureRequest;
class PictureZoomArea;
class ProfilePictureCircle;
class ProgressRing;
class QStackedLayout;
class QToolButton;

// One picture (a profile or group picture) on a black full-window page, to
// zoom, pan and save into the Downloads folder. The picture is fetched from
// its address as given, without the backend's token. A page opened without a
// picture ("" or "null") closes itself after its first frame and says so on
// the page below.
class ProfileViewer : public Page {
  Q_OBJECT
 public:
  enum class Shown { Loading, Picture, Placeholder };

  ProfileViewer(QString imageUrl, QString title, QWidget* parent = nullptr);

  QString imageUrl() const { return m_imageUrl; }
  QString title() const { return m_title; }
  Shown shown() const { return m_shown; }
  PageBar* bar() const { return m_bar; }
  PictureZoomArea* zoomArea() const { return m_zoom; }
  QToolButton* downloadButton() const { return m_download; }

  // The picture on the opener's page that flies into the viewer as it comes
  // in and back as it goes, when the opener's tag is the viewer's address
  // (the key both sides share) and there is a picture; it flies only while
  // pages move (the navigator's transition duration).
  void setHeroSource(const QString& heroTag, ProfilePictureCircle* source);
  // The flight under way, or none.
  HeroFlight* flight() const;
  // Where the picture (or what stands in for it) is shown, below the bar.
  QWidget* pictureArea() const { return m_pictureArea; }

  // Saves the picture under the title in the Downloads folder, next to any
  // file already there ("title (1).jpg"); each call is a save of its own.
  QCoro::Task<> saveImage();

 signals:
  // A save ended, however it ended (while the page lives).
  void saveFinished();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool hasPicture() const;
  void showSnackbar(const QString& text);
  void show(Shown shown);
  void closeWithoutPicture();
  void flyIn();
  void flyBack();
  QPixmap flightPicture() const;

  QString m_imageUrl;
  QString m_title;
  Shown m_shown = Shown::Loading;
  bool m_checkedAfterFirstFrame = false;
  PageBar* m_bar;
  QToolButton* m_download;
  QWidget* m_pictureArea;
  QStackedLayout* m_stack;
  ProgressRing* m_spinner;
  PictureZoomArea* m_zoom;
  QWidget* m_placeholder;
  QPointer<PictureRequest> m_request;
  QPointer<ProfilePictureCircle> m_heroSource;
  QPointer<HeroFlight> m_flight;
};
