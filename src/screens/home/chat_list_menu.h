#pragma once

#include <QMenu>

class QAbstractButton;
class QLabel;
class QToolButton;

// The chat list's menu: "Refresh", the theme switch, the font size control
// (which keeps the menu open while its buttons are used), "New group",
// "Profile", "Settings" and the red "Logout". Each entry reports its
// selection value; the theme and font entries act on the theme manager.
class ChatListMenu : public QMenu {
  Q_OBJECT
 public:
  ChatListMenu(int windowWidth, QWidget* parent = nullptr);

  // The entries' texts in order, "-" for a divider.
  QStringList entryTexts() const;
  QAction* entry(const QString& text) const;
  QToolButton* minusButton() const { return m_minus; }
  QToolButton* plusButton() const { return m_plus; }
  QAbstractButton* fontSizeLabel() const { return m_fontLabel; }
  QLabel* fontScaleText() const { return m_scaleText; }
  QAbstractButton* logoutButton() const { return m_logout; }

 signals:
  // "refresh", "New group", "profile", "settings" or "logout".
  void selected(const QString& value);

 private:
  void refreshFontControl();

  QAbstractButton* m_fontLabel;
  QToolButton* m_minus;
  QToolButton* m_plus;
  QLabel* m_scaleText;
  QAbstractButton* m_logout = nullptr;
};
