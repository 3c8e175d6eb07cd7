#pragma once

#include <qcoro/qcorotask.h>

#include "navigation/page.h"

class IconRow;
class PageBar;
class QLabel;
class QPushButton;
class QSlider;
class ThemeManager;
class ToggleSwitch;

// The appearance screen (route "/theme_settings"): light or dark theme, the
// font scale (slider, one step down or up, a click back to 100 %) and a reset
// of both after a confirmation. It keeps no setting of its own: every control
// calls the theme manager, which applies, stores and announces the change.
// Its own sizes follow the font scale it found when it opened.
class ThemeSettingsScreen : public Page {
  Q_OBJECT
 public:
  explicit ThemeSettingsScreen(QWidget* parent = nullptr);

  void showResetConfirmationDialog();

  double fontScale() const { return m_fontScale; }
  PageBar* appBar() const { return m_bar; }
  IconRow* themeRow() const { return m_themeRow; }
  ToggleSwitch* themeSwitch() const { return m_switch; }
  IconRow* fontRow() const { return m_fontRow; }
  QSlider* slider() const { return m_slider; }
  QLabel* sliderLabel() const { return m_sliderLabel; }
  QPushButton* decreaseButton() const { return m_decrease; }
  QPushButton* increaseButton() const { return m_increase; }
  IconRow* resetRow() const { return m_resetRow; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<> confirmReset();
  QWidget* buildThemeCard();
  QWidget* buildFontCard();
  QWidget* buildResetCard();
  void placeSliderLabel();
  void refresh();

  ThemeManager& m_themeManager;
  const double m_fontScale;  // F: read once, when the screen opens

  PageBar* m_bar;
  IconRow* m_themeRow = nullptr;
  ToggleSwitch* m_switch = nullptr;
  IconRow* m_fontRow = nullptr;
  QSlider* m_slider = nullptr;
  QLabel* m_sliderLabel = nullptr;
  QPushButton* m_decrease = nullptr;
  QPushButton* m_increase = nullptr;
  IconRow* m_resetRow = nullptr;
  QList<QWidget*> m_cards;
};
