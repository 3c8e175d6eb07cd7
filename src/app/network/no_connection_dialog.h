#pragma once

#include <QWidget>

class Navigator;

// The card that covers the screen while no network link is reported.
class NoConnectionDialog : public QWidget {
  Q_OBJECT
 public:
  explicit NoConnectionDialog(QWidget* parent = nullptr);

  // The "Connection Restored" notice at the bottom of the window, for 3 s.
  static void showConnectionRestored(Navigator* navigator);

 signals:
  void retryRequested();
};
