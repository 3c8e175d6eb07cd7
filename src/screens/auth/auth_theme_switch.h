#pragma once

#include <QAbstractButton>

// The circular floating button that switches between the light and the dark
// theme through ThemeManager: a sun while the dark theme is active, a moon
// otherwise, white on the theme's primary colour. It follows the manager, so
// the symbol is right whoever switched the theme.
class ThemeSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ThemeSwitch(QWidget* parent = nullptr);

  // The symbol it shows now: "light_mode" or "dark_mode".
  QString symbol() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
