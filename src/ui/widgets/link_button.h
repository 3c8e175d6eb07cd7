#pragma once

#include <QPushButton>

// A link of a sign-in screen ("Sign Up", "Login", "Privacy Policy"): bold,
// underlined text in the primary colour, in the link style or a size of the
// screen's own.
class LinkButton : public QPushButton {
  Q_OBJECT
 public:
  explicit LinkButton(const QString& text, QWidget* parent = nullptr);

  void setTextFont(const QFont& font);

 private:
  void recolour();
};
