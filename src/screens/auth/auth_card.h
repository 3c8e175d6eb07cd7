#pragma once

#include <QWidget>

// The card a sign-in form stands on: the theme's card colour at 95 % opacity,
// rounded, with a soft shadow, both sized by the screen's scale factor; or no
// background at all, as narrow windows show the form.
class AuthCard : public QWidget {
  Q_OBJECT
 public:
  explicit AuthCard(QWidget* parent = nullptr);

  void setLook(bool withBackground, double scale);
  bool hasBackground() const { return m_background; }
  // The room kept around the card's face for its shadow.
  int shadowMargin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool m_background = false;
  double m_scale = 1;
};
