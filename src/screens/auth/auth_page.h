#pragma once

#include <QMargins>
#include <QVariantMap>
#include <QWidget>

class Navigator;
class QScrollArea;
class QVBoxLayout;
class ThemeSwitch;

// What the sign-in screens share: a page whose content is centred and scrolls
// vertically when the window is too low, the floating theme switch at the top
// end corner, the navigator that shows the page, and the red failure notice.
class AuthPage : public QWidget {
  Q_OBJECT
 public:
  explicit AuthPage(QWidget* parent = nullptr);

  ThemeSwitch* themeSwitch() const { return m_themeSwitch; }

 protected:
  // The column the screen puts its content in, centred in the page.
  QVBoxLayout* content() const { return m_content; }
  // The navigator whose stack holds this page (the application's when none does).
  Navigator* navigator() const;
  // Whether the page is still on the navigator's stack.
  bool isStillShown() const;
  // Puts the route `name` in this page's place on the stack; whatever was
  // opened above the page meanwhile (a dialog, a page) closes first. Nothing
  // happens when the page is no longer shown.
  void replaceWith(const QString& name, const QVariantMap& arguments);
  // A floating red notice for 3 s, only while the page is still shown.
  void showRedNotice(const QString& text, QMargins margins = {15, 5, 15, 10});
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
