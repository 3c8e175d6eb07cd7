#pragma once

#include <optional>

#include <QList>
#include <QString>

// How a message's text is shown in its bubble, worked out without any
// painting: the emphasis markers taken out, the links the link pattern finds,
// the cut of a long text while it is collapsed, and the stretches that are
// emoji (drawn in the colour emoji face). The service's text is never read as
// markup: what is not an emphasis marker or a link stays exactly as typed.
namespace message_text {

// A collapsed text shows at most this many lines.
constexpr int kCollapsedLines = 10;
// Texts longer than this (UTF-16 code units) can be collapsed.
constexpr int kCollapsibleLength = 500;

// A stretch of a text: `start` and `length` in UTF-16 code units.
struct Range {
  int start = 0;
  int length = 0;
  bool operator==(const Range&) const = default;
};

// One styled stretch of the shown text. A link's address is its own text.
struct Span {
  Range range;
  bool bold = false;
  bool italic = false;
  bool link = false;
  bool operator==(const Span&) const = default;
};

// The shown text and its spans, which follow one another and cover it whole.
struct Formatted {
  QString text;
  QList<Span> spans;
};

// The stretches of `text` that the link pattern matches: "http://" or
// "https://" in lower case and everything up to the next white space.
QList<Range> linkRanges(const QString& text);

// Whether `text` is long enough to be collapsed behind "Read more": more than
// kCollapsedLines lines, or longer than kCollapsibleLength.
bool shouldShowSeeMore(const std::optional<QString>& text);

// `text` as shown: escaped line breaks ("\" and "n") made real; while not
// `expanded`, a text of more than kCollapsedLines lines cut to its first ones
// and a last line "..."; then the emphasis (*bold*, _italic_, *_both_*,
// _*both*_) found and its markers removed, and the links of the rest marked.
Formatted parseMessage(const QString& text, bool expanded);

// The stretches of `text` made of emoji (whole graphemes), in order, none
// touching another.
QList<Range> emojiRanges(const QString& text);

// What a deleted message shows in place of its text.
const QString& deletedText();

}  // namespace message_text
