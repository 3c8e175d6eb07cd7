#pragma once

#include <QPointer>
#include <QWidget>

// The view the host places in its main window. The application puts its root
// here (MyApp, or the start-up failure screen's root in its place), and the
// view tells the host when the window may appear: only once the first frame is
// no longer held back and a root stands to draw it. The host keeps its window
// hidden until then.
class AppView : public QWidget {
  Q_OBJECT
 public:
  explicit AppView(QWidget* parent = nullptr);

  // Holds back the first frame; does nothing once the first frame is out.
  void holdFirstFrame();
  // Lets the first frame out; releasing twice does nothing more.
  void releaseFirstFrame();
  bool isFirstFrameHeld() const { return m_held; }
  bool isFirstFrameOut() const { return m_firstFrameOut; }

  // Shows `root` in place of the one before, which is deleted.
  void setRoot(QWidget* root);
  QWidget* root() const { return m_root; }

 signals:
  // Once per process: the first frame may be drawn, so the window may show.
  void firstFrameReady();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void letFirstFrameOutWhenReady();

  QPointer<QWidget> m_root;
  bool m_held = false;
  bool m_firstFrameOut = false;
};
