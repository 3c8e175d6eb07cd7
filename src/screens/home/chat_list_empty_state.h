#pragma once

#include <optional>

#include <QString>
#include <QWidget>

class AppIcon;
class QLabel;
class QPushButton;

// The body of a chat list without conversations: a chat-bubble outline, "No
// conversations yet", a hint, and (only outside the two-pane layout) a
// "Start New Chat" button, centred in a box 80 % of the window's height. After
// a load that failed it tells that instead, and how to try again.
class ChatListEmptyState : public QWidget {
  Q_OBJECT
 public:
  explicit ChatListEmptyState(QWidget* parent = nullptr);

  void setStartButtonShown(bool shown);
  // In place of "No conversations yet": why the chats could not be loaded; none for none.
  void setFailure(const std::optional<QString>& failure);
  void applyLayout(int windowWidth, int windowHeight);

  QLabel* heading() const { return m_heading; }
  QLabel* hint() const { return m_hint; }
  QPushButton* startButton() const { return m_start; }

 signals:
  void startRequested();
  // Pulled down (the wheel turned upward on it), which reloads the list.
  void refreshRequested();

 private:
  AppIcon* m_icon;
  QLabel* m_heading;
  QLabel* m_hint;
  QPushButton* m_start;
  QWidget* m_box;
};
