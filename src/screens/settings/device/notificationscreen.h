#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

#include "navigation/page.h"

class PageBar;
class ProgressRing;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class WrappingText;

// This installation's push token, to copy for testing notifications, with
// the way it was obtained. The desktop's push-messaging service gives no
// token, so the screen shows the one sign-in stored, or says there is none.
// It sends nothing and stores nothing.
class Notificationscreen : public Page {
  Q_OBJECT
 public:
  static inline const QString kDesktopLabel = QStringLiteral("Desktop \U0001F5A5\uFE0F");
  static inline const QString kMobileLabel = QStringLiteral("Mobile \U0001F4F1");

  explicit Notificationscreen(QWidget* parent = nullptr);

  const std::optional<QString>& fcmToken() const { return m_fcmToken; }
  const QString& platformLabel() const { return m_platformLabel; }
  bool isLoading() const { return m_isLoading; }

  QCoro::Task<> loadFCMToken();
  void copyToClipboard();

  PageBar* bar() const { return m_bar; }
  QToolButton* copyButton() const { return m_copy; }
  QToolButton* refreshButton() const { return m_refresh; }
  QToolButton* floatingCopyButton() const { return m_floatingCopy; }
  QWidget* tokenCard() const { return m_tokenCard; }
  QLabel* tokenTitle() const { return m_tokenTitle; }
  WrappingText* tokenText() const { return m_tokenText; }
  QLabel* platformText() const { return m_platform; }

 signals:
  void loadFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();

  std::optional<QString> m_fcmToken;
  QString m_platformLabel = QStringLiteral("Unknown");
  bool m_isLoading = true;

  PageBar* m_bar;
  QToolButton* m_copy;
  QToolButton* m_refresh;
  QStackedWidget* m_body;
  ProgressRing* m_progress;
  QScrollArea* m_scroll;
  QLabel* m_platform;
  QWidget* m_tokenCard;
  QLabel* m_bell;
  QLabel* m_tokenTitle;
  QLabel* m_hint;
  WrappingText* m_tokenText;
  QLabel* m_longPressHint;
  QWidget* m_infoCard;
  QLabel* m_infoIcon;
  QLabel* m_infoText;
  QToolButton* m_floatingCopy;
};
