#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

// The chat list's flat bar: the title "Tavelo Chat" with the search and menu
// buttons, or in search mode a back arrow and the search field (a search icon
// in front, a clear button while it holds text).
class ChatListAppBar : public QWidget {
  Q_OBJECT
 public:
  explicit ChatListAppBar(QWidget* parent = nullptr);

  void setSearchMode(bool on);
  // Sizes for a window `windowWidth` wide.
  void applyLayout(int windowWidth);

  QLabel* title() const { return m_title; }
  QLineEdit* searchField() const { return m_search; }
  QToolButton* searchButton() const { return m_searchButton; }
  QToolButton* menuButton() const { return m_menuButton; }
  QToolButton* backButton() const { return m_back; }
  QAction* clearAction() const { return m_clear; }

 signals:
  void searchRequested();
  void menuRequested();
  void backRequested();
  void clearRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refreshIcons();

  QToolButton* m_back;
  QLabel* m_title;
  QLineEdit* m_search;
  QAction* m_searchIcon;
  QAction* m_clear;
  QToolButton* m_searchButton;
  QToolButton* m_menuButton;
  int m_iconSize = 24;
};
