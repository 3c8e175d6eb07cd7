#pragma once

#include <QColor>

// What a notice tells the person, which decides its colour. Every screen shows
// its outcomes in one of these, so the colours live here and nowhere else.
enum class NoticeKind {
  Failure,       // something failed: red
  Success,       // done, or under way: light blue
  Information,   // the settings screens' outcomes: the standard blue
  Confirmation,  // copied, deleted: green
  Warning,       // nothing, or not everything, was done: orange
  Themed,        // no colour of its own: the theme's snack-bar colour
};

// The ground of a notice of `kind`; an invalid colour for Themed, which takes
// the theme's snack-bar colour where it is shown.
QColor noticeColour(NoticeKind kind);
