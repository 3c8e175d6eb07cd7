/*
 * Turns names that come with messages into names a file can be saved or shown under. Names for
 * saving pass through lastComponent(), which cuts away folders, cleans the rest and shortens it;
 * the share, download and picture names build on it. freePathIn() then adds a number until the
 * path is free. Lengths are counted in UTF-8 bytes, not characters, because that is how the limit
 * is set.
 */
#include "files/download_names.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <QUrl>

#include "support/bidi_isolation.h"

namespace download_names {
namespace {

bool isSeparator(QChar character) { return character == u'/' || character == u'\\'; }

bool isAsciiLetterOrDigit(QChar character) {
  const char16_t c = character.unicode();
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

QString fallbackName(qint64 nowMs) { return QStringLiteral("file_") + QString::number(nowMs); }

// The text after the last dot of `name`, or nothing when it has no dot.
std::optional<QString> afterLastDot(const QString& name) {
  // A leading dot counts here, unlike in fittedName() and numberedName(): ".bashrc" gives
  // "bashrc". A trailing dot gives an empty text, not nullopt.
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return std::nullopt;
  return name.mid(dot + 1);
}

// The longest start of `text` that takes at most `maxBytes` bytes of UTF-8 and
// ends on a grapheme boundary.
QString graphemesWithin(const QString& text, qsizetype maxBytes) {
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  qsizetype bytes = 0;
  // Each grapheme is added whole or not at all, so no surrogate pair or combining accent is split.
  // With maxBytes 2, "aé" gives "a", since "é" would bring the count to 3. A zero or negative
  // limit gives "".
  for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
    bytes += QStringView(text).sliced(end, next - end).toUtf8().size();
    if (bytes > maxBytes) break;
    end = next;
  }
  return text.left(end);
}

}  // namespace

QString withoutInvisibleFormatting(const QString& name) {
  QString kept;
  kept.reserve(name.size());
  // Goes by code points because format characters above U+FFFF, such as the tags, are surrogate
  // pairs in a QString, and neither half has the format category by itself.
  for (const char32_t codePoint : name.toUcs4())
    if (QChar::category(codePoint) != QChar::Other_Format) kept.append(QChar::fromUcs4(codePoint));
  return kept;
}

QString shownName(const QString& name) { return bidiIsolated(withoutInvisibleFormatting(name)); }

QString fittedName(const QString& name, qsizetype maxBytes) {
  if (name.toUtf8().size() <= maxBytes) return name;
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot > 0) {
    const QString extension = name.mid(dot);
    // With maxBytes 10, "holiday.jpeg" leaves 10 - 5 = 5 bytes for the stem and becomes
    // "holid.jpeg". An extension longer than the limit makes the room negative, which yields an
    // empty stem and leads to the cut of the whole name below.
    const QString stem = graphemesWithin(name.left(dot), maxBytes - extension.toUtf8().size());
    if (!stem.isEmpty()) return stem + extension;
  }
  return graphemesWithin(name, maxBytes);
}

QString lastComponent(const QString& name) {
  qsizetype start = name.size();
  while (start > 0 && !isSeparator(name.at(start - 1))) --start;
  // Format characters must go before the comparison with "." and "..", or a ".." with an invisible
  // mark between its dots would pass it.
  QString component = withoutInvisibleFormatting(name.mid(start));
  if (component == QLatin1String(".") || component == QLatin1String("..")) return QString();
  for (QChar& character : component)
    if (character.unicode() < 0x20 || character.unicode() == 0x7F) character = u'_';
  return fittedName(component);
}

QString pictureFileName(const QString& title) {
  static const QString replaced = QStringLiteral("/\\:*?\"<>|");
  QString name = title;
  // Separators are replaced before lastComponent() sees the name, so a title is not cut at them:
  // "Rome/Day 1" becomes "Rome_Day 1.jpg".
  for (QChar& character : name)
    if (replaced.contains(character) || character.category() == QChar::Other_Control) character = u'_';
  return lastComponent(name + QStringLiteral(".jpg"));
}

QString shareFileName(const std::optional<QString>& fileName, qint64 nowMs) {
  const QString name = fileName ? lastComponent(*fileName) : QString();
  return name.isEmpty() ? fallbackName(nowMs) : name;
}

QString downloadFileName(const std::optional<QString>& fileName, qint64 nowMs, const QString& cardExtension) {
  const QString name = shareFileName(fileName, nowMs);
  if (name.contains(u'.')) return name;
  QString extension;
  for (const QChar character : cardExtension) {
    if (!isAsciiLetterOrDigit(character)) continue;
    extension.append(character.toLower());
    if (extension.size() == 10) break;
  }
  // Fitted a second time because the extension adds length: a 255-byte name with ".pdf" appended
  // has its stem cut to at most 251 bytes.
  return fittedName(extension.isEmpty() ? name : name + u'.' + extension);
}

QString fileCardExtension(const messageModel& message) {
  // Folders in the name say nothing of the file's kind.
  const QString name = message.fileName ? lastComponent(*message.fileName) : QString();
  if (name.contains(u'.')) return afterLastDot(name)->toUpper();
  const QString address = message.fileUrl();
  if (!address.isEmpty()) {
    const QUrl url(address);
    if (url.isValid()) {
      // Looks at the path alone, so dots in the host or the query do not count:
      // "/f/plan.docx?v=1.2" gives "DOCX".
      const std::optional<QString> extension = afterLastDot(url.path());
      if (extension) return extension->toUpper();
    }
  }
  if (message.isPDF()) return QStringLiteral("PDF");
  if (message.isImage()) return QStringLiteral("IMAGE");
  if (message.messageType) return message.messageType->toUpper();
  return QStringLiteral("FILE");
}

QString numberedName(const QString& name, int n) {
  const qsizetype dot = name.lastIndexOf(u'.');
  const QString suffix = QStringLiteral(" (") + QString::number(n) + u')';
  if (dot <= 0) return name + suffix;
  return name.left(dot) + suffix + name.mid(dot);
}

// Nothing is created or reserved here; a caller that writes later has to record the path itself,
// as download_folder::reserve() does.
QString freePathIn(const QString& folder, const QString& name, const std::function<bool(const QString&)>& taken) {
  const QDir dir(folder);
  for (int n = 0;; ++n) {
    // Measures the number's suffix by numbering an empty name: for n = 12, " (12)" takes 5 bytes
    // and leaves 250 for the name.
    const qsizetype numberBytes = n == 0 ? 0 : numberedName(QString(), n).toUtf8().size();
    const QString fitted = fittedName(name, kLongestNameBytes - numberBytes);
    const QString path = dir.filePath(n == 0 ? fitted : numberedName(fitted, n));
    const bool promised = taken && taken(path);
    // exists() follows links and is false for one whose target is gone, so the link itself is
    // tested too; otherwise its name would count as free.
    if (!promised && !QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
  }
}

}  // namespace download_names
