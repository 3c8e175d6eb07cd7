#pragma once

class QPushButton;
class QVBoxLayout;
class QWidget;

// What the two attachment previews share: a black page and a white close
// button at its top left.
namespace preview_chrome {

// Paints `page` black and gives it a column without margins, which it returns.
QVBoxLayout* blackColumn(QWidget* page);
// The close button (named "closePreview" for tests and accessibility).
void styleCloseButton(QPushButton* button);

}  // namespace preview_chrome
