#pragma once

#include <QString>

// Texts from outside (the service's messages, failures that carry an answer's
// body) as a widget shows them: at most a bounded prefix. Laying out a text of
// megabytes happens on the UI thread and freezes the window for as long; no
// notice, label or dialog has room for more than a few hundred characters.
namespace shown_text {

// The longest text shown whole, in UTF-16 code units.
inline constexpr int kMaximumLength = 300;

// `text` itself when it is at most kMaximumLength long; else the longest
// prefix of whole user-perceived characters that fits, followed by "…". Only
// the prefix is looked at, however long the text.
QString bounded(const QString& text);

}  // namespace shown_text
