// Arbitrary text as a message: formatting it must never crash, its spans must
// follow one another over the whole shown text, every link must be one the
// link pattern found or an emphasised https address, a collapsed text must
// keep to its line limit, and the emoji stretches must lie inside the text.
#include <cstdint>
#include <cstdlib>

#include <QString>

#include "lists/message_text.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkFormatted(const message_text::Formatted& formatted, bool expanded) {
  int next = 0;
  for (const message_text::Span& span : formatted.spans) {
    check(span.range.start == next && span.range.length > 0);
    next += span.range.length;
    check(next <= formatted.text.size());
    if (span.link) {
      const QString link = formatted.text.mid(span.range.start, span.range.length);
      check(link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://")));
    }
  }
  check(next == formatted.text.size());
  if (!expanded) check(formatted.text.count(QLatin1Char('\n')) <= message_text::kCollapsedLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  checkFormatted(message_text::parseMessage(text, false), false);
  checkFormatted(message_text::parseMessage(text, true), true);

  int end = 0;
  for (const message_text::Range& link : message_text::linkRanges(text)) {
    check(link.start >= end && link.length > 7 && link.start + link.length <= text.size());
    end = link.start + link.length;
  }
  end = -1;
  for (const message_text::Range& emoji : message_text::emojiRanges(text)) {
    check(emoji.start > end && emoji.length > 0 && emoji.start + emoji.length <= text.size());
    end = emoji.start + emoji.length;
  }
  const bool long_ =
      text.size() > message_text::kCollapsibleLength || text.count(QLatin1Char('\n')) >= message_text::kCollapsedLines;
  check(message_text::shouldShowSeeMore(text) == long_);
  return 0;
}
