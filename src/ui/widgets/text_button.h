#pragma once

#include <QPushButton>

// A flat button of coloured text, the themes' text button (the root gives its
// class its font; the style sheet its colours).
class TextButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TextButton(const QString& text, QWidget* parent = nullptr);
};
