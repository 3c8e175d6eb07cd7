#pragma once

class QWidget;

// Lets `widget` take the focus from the keyboard (Tab, Shift+Tab) only: a
// click, a page change or a window's activation leave it without focus, so an
// arrow or icon button wears no focus mark on a page met by the pointer and
// still lies on the keyboard's path.
void focusFromKeyboardOnly(QWidget* widget);
