#pragma once

#include <QObject>
#include <QPointer>

class Navigator;
class NetworkService;
class NoConnectionDialog;

// Covers the screen with the blocking "No Internet Connection" dialog while the
// watcher reports the links down (unless another dialog is open); when they
// return it closes that dialog, and only that one, and shows "Connection
// Restored". One presenter lives with the registered watcher.
class NoConnectionPresenter : public QObject {
  Q_OBJECT
 public:
  // Gives the registered watcher its presenter, once; returns it (nullptr
  // without a watcher).
  static NoConnectionPresenter* attach();
  // The presenter of the registered watcher, or nullptr.
  static NoConnectionPresenter* instance();

  // The dialog this presenter opened, while it is open.
  NoConnectionDialog* dialog() const;
  // A report that came before `root` stood covered none of its screens; the
  // root calls this once it stands, and is covered if the links are down.
  void coverRootIfOffline(Navigator& root);

 private:
  explicit NoConnectionPresenter(NetworkService& network);

  void showNoConnectionDialog();
  // Opens the dialog over what `navigator` shows, unless a dialog is open there.
  void coverWithDialog(Navigator& navigator);
  void hideNoConnectionDialog();

  NetworkService& m_network;
  QPointer<NoConnectionDialog> m_dialog;  // the dialog this presenter opened
  QPointer<Navigator> m_dialogNavigator;  // the navigator that shows it
};
