#pragma once

#include <QIcon>
#include <QMainWindow>

class AppView;

// The host's main window: titled "Tavelo Chat", at (10, 10) with 1280 × 720
// device-independent pixels, holding the application's view. It stays hidden
// until the view's first frame is ready and then shows itself.
class HostWindow : public QMainWindow {
  Q_OBJECT
 public:
  HostWindow();

  // Makes the native window, still hidden; false when the system refuses.
  bool createHidden();
  AppView* view() const { return m_view; }
  // The application's logo as a window icon, at the usual sizes.
  static QIcon applicationIcon();
  // Gives the window, and the application, the logo as their icon. Called
  // once the first frame is out: decoding the logo is not needed for it.
  void takeIcon();

 private:
  AppView* m_view;
};

// Whether a display is there to open windows on (or a platform is named).
bool displayAvailable();
