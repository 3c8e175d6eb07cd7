#include "lists/message_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace message_text {

namespace {

// Compiled once: every bubble of every conversation reads its text through them.
const QRegularExpression& linkPattern() {
  // Unicode white space ends a link too, not only the ASCII kinds.
  static const QRegularExpression pattern(QStringLiteral("(https?:\\/\\/[^\\s]+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
  return pattern;
}

const QRegularExpression& emphasisPattern() {
  static const QRegularExpression pattern(QStringLiteral("(\\*_[^_]+_\\*|_\\*[^*]+\\*_|\\*[^*]+\\*|_[^_]+_)"));
  return pattern;
}

// Appends `piece` to the shown text as one span, joined to the span before
// when that one looks the same, so plain text stays in as few spans as it can.
void append(Formatted& out, const QString& piece, bool bold, bool italic, bool link) {
  if (piece.isEmpty()) return;
  const int start = int(out.text.size());
  out.text += piece;
  if (!link && !out.spans.isEmpty()) {
    Span& last = out.spans.last();
    if (!last.link && last.bold == bold && last.italic == italic) {
      last.range.length += int(piece.size());
      return;
    }
  }
  out.spans.append({.range = {start, int(piece.size())}, .bold = bold, .italic = italic, .link = link});
}

// A stretch without emphasis: its links and the plain text around them.
void appendWithLinks(Formatted& out, const QString& stretch) {
  int from = 0;
  for (const Range& link : linkRanges(stretch)) {
    append(out, stretch.mid(from, link.start - from), false, false, false);
    append(out, stretch.mid(link.start, link.length), false, false, true);
    from = link.start + link.length;
  }
  append(out, stretch.mid(from), false, false, false);
}

// Code points drawn as emoji by default, and the two marks that turn a
// symbol or a digit into one; symbols that are text by default (such as the
// copyright sign) count only with the emoji presentation mark after them.
bool isEmojiCodePoint(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF)   // pictographs, emoticons, transport, the flags' letters
         || (c >= 0x2600 && c <= 0x27BF)  // miscellaneous symbols and dingbats
         || c == 0x231A || c == 0x231B || (c >= 0x23E9 && c <= 0x23FA)  // watch, hourglass, media keys
         || c == 0x2B1B || c == 0x2B1C || c == 0x2B50 || c == 0x2B55    // squares, star, circle
         || c == 0xFE0F || c == 0x20E3;                                 // emoji presentation, keycap
}

bool graphemeIsEmoji(QStringView grapheme) {
  for (const char32_t c : grapheme.toUcs4())
    if (isEmojiCodePoint(c)) return true;
  return false;
}

}  // namespace

const QString& deletedText() {
  static const QString text = QStringLiteral("This message was deleted");
  return text;
}

QList<Range> linkRanges(const QString& text) {
  QList<Range> ranges;
  QRegularExpressionMatchIterator it = linkPattern().globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    ranges.append({int(match.capturedStart()), int(match.capturedLength())});
  }
  return ranges;
}

bool shouldShowSeeMore(const std::optional<QString>& text) {
  if (!text) return false;
  return text->count(QLatin1Char('\n')) + 1 > kCollapsedLines || text->size() > kCollapsibleLength;
}

Formatted parseMessage(const QString& text, bool expanded) {
  QString shown = text;
  shown.replace(QLatin1String("\\n"), QLatin1String("\n"));
  if (!expanded) {
    const QStringList lines = shown.split(QLatin1Char('\n'));
    if (lines.size() > kCollapsedLines)
      shown = lines.mid(0, kCollapsedLines).join(QLatin1Char('\n')) + QStringLiteral("\n...");
  }

  Formatted out;
  out.text.reserve(shown.size());
  int from = 0;
  QRegularExpressionMatchIterator it = emphasisPattern().globalMatch(shown);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    appendWithLinks(out, shown.mid(from, match.capturedStart() - from));
    QString inside = match.captured();
    const bool bold = inside.contains(QLatin1Char('*'));
    const bool italic = inside.contains(QLatin1Char('_'));
    inside.remove(QLatin1Char('*'));
    inside.remove(QLatin1Char('_'));
    // An emphasised stretch is a link only as a whole and only over https.
    append(out, inside, bold, italic, inside.startsWith(QLatin1String("https://")));
    from = int(match.capturedEnd());
  }
  appendWithLinks(out, shown.mid(from));
  return out;
}

QList<Range> emojiRanges(const QString& text) {
  QList<Range> ranges;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
    if (graphemeIsEmoji(QStringView(text).mid(start, end - start))) {
      if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == int(start))
        ranges.last().length += int(end - start);
      else
        ranges.append({int(start), int(end - start)});
    }
    start = end;
  }
  return ranges;
}

}  // namespace message_text
