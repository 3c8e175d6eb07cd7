#pragma once

#include <functional>

#include <QWidget>

class Navigator;
class QLabel;
class QPushButton;

// The full-window page shown when start-up fails: what failed, the error as
// it is, and "Retry". It wears the toolkit's default look, none of the
// application's themes or font scale, since those may be what failed.
class StartupFailureScreen : public QWidget {
  Q_OBJECT
 public:
  StartupFailureScreen(const QString& error, std::function<void()> onRetry, QWidget* parent = nullptr);

  QLabel* detail() const { return m_detail; }
  QPushButton* retryButton() const { return m_retry; }

  // The minimal root that shows only this screen: a navigator of its own,
  // kept as FirebaseMessagingHandler::navigatorKey.
  static Navigator* root(const QString& error, std::function<void()> onRetry);

 private:
  QLabel* m_detail;
  QPushButton* m_retry;
};
