/*
 * Copies a text without its explicit direction controls and puts the copy between one pair of
 * isolate marks.
 */
#include "support/bidi_isolation.h"

namespace {

constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

// U+202A–U+202E (embeddings, overrides, their pop) and U+2066–U+2069 (isolates).
bool isExplicitBidiControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace

// Empty text still gives the two marks, so the result is never empty.
QString bidiIsolated(const QString& text) {
  QString isolated;
  isolated.reserve(text.size() + 2);
  isolated.append(QChar(kFirstStrongIsolate));
  for (const QChar character : text)
    if (!isExplicitBidiControl(character.unicode())) isolated.append(character);
  isolated.append(QChar(kPopDirectionalIsolate));
  return isolated;
}
