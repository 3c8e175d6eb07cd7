#pragma once

#include <QStringList>

// The words of the demo conversations: everyday lines, and the texts that try
// the conversation's formatting (links, emphasis, long texts, emoji, scripts
// written right to left, text that looks like markup).
namespace fake::demo_texts {

const QStringList& everyday();     // short lines of a working chat
const QStringList& links();        // lines with addresses, one ends in a comma
const QStringList& emphasis();     // *bold*, _italic_, *_both_*, and markers without a partner
const QStringList& emoji();        // emoji alone, flags, skin tones, joined families
const QStringList& rightToLeft();  // Arabic, Hebrew and mixed lines
const QStringList& markupLike();   // HTML and rich-text tags meant to show as typed
const QStringList& clockChange();  // lines about the night the clocks go forward
// Texts past the "Read more" cut: more than ten lines, or more than 500 characters.
const QStringList& longTexts();
// A text of exactly ten lines and one of exactly 500 characters: just short of the cut.
const QStringList& justShort();

}  // namespace fake::demo_texts
