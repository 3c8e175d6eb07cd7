#pragma once

#include <chrono>

#include <QWidget>

class Navigator;
class ThemeManager;

// The root of the user interface: the navigator with the route table, opened
// on the splash screen, whose pages move in and out in kTransitionDuration,
// and the theme and font scale of `ThemeManager` applied to the whole
// application every time it notifies (the pages stay).
class MyApp : public QWidget {
  Q_OBJECT
 public:
  explicit MyApp(ThemeManager& themeManager, QWidget* parent = nullptr);

  static constexpr std::chrono::milliseconds kTransitionDuration{300};

  Navigator* navigator() const { return m_navigator; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyAppearance();

  ThemeManager& m_themeManager;
  Navigator* m_navigator;
};
