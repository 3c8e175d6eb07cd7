/*
 * Makes a push button flat with a pointing-hand cursor.
 */
#include "widgets/text_button.h"

TextButton::TextButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
}
