#pragma once

#include "navigation/page.h"

class PageBar;
class QLabel;
class QPushButton;
class QToolButton;

// The page for a route name the table lacks: "Page Not Found" in its app bar
// and in the page, and "Go Home", which replaces the whole stack with "/home".
// Its app bar offers a way back when a page lies beneath it.
class UnknownRoutePage : public Page {
  Q_OBJECT
 public:
  explicit UnknownRoutePage(QWidget* parent = nullptr);

  QPushButton* goHomeButton() const { return m_goHome; }
  QToolButton* backButton() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  PageBar* m_bar;
  QLabel* m_icon;
  QPushButton* m_goHome;
};
