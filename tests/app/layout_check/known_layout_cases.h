#pragma once

#include <QString>

#include "support/layout_audit.h"

// A finding the layout check expects: the screen's fixed size or look asks
// for it, or it is left to a later change; each with its reason.
struct KnownLayoutCase {
  const char* stop;    // the stop's name, as the tour gives it
  const char* rule;    // one of the rules of layout_audit.h
  const char* widget;  // a part of the finding's widget description
  int fromWidth = 0;   // the widths it holds at; 0 for every width
  int toWidth = 0;
  const char* reason = "";
};

// The known case `finding` at `stop` and `width` is, or nullptr.
const KnownLayoutCase* knownLayoutCase(const QString& stop, int width, const LayoutFinding& finding);
