#pragma once

#include <QMargins>

#include "navigation/page.h"

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;
class ThemeSwitch;

// The layout the sign-in screens share: a page whose content is centred and
// scrolls vertically when the window is too low, with the floating theme
// switch at the top end corner.
class AuthPage : public Page {
  Q_OBJECT
 public:
  explicit AuthPage(QWidget* parent = nullptr);

  ThemeSwitch* themeSwitch() const { return m_themeSwitch; }

 protected:
  // The column the screen puts its content in, centred in the page.
  QVBoxLayout* content() const { return m_content; }
  // A floating failure notice for 3 s, only while the page is still shown.
  void showRedNotice(const QString& text, QMargins margins = kStandardNoticeMargins);
  // The width of the window in logical pixels, which the layouts follow.
  int windowWidth() const;
  // Space kept clear at the top of the content, e.g. for an app bar.
  void setTopInset(int inset);

  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeChildren();

  QScrollArea* m_scroll;
  QVBoxLayout* m_content;
  ThemeSwitch* m_themeSwitch;
  int m_topInset = 0;
};

// Adds `widget` to `column`, centred across it between stretches: the column
// asks an item centred by alignment for its height at the column's whole
// width, while wrapped text in a narrower card needs it at the card's own.
void addCentred(QBoxLayout* column, QWidget* widget);
