#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One emoji of the picker, with its English name and, for people and hands,
// its five skin-tone forms (light to dark), empty when it has none.
struct Emoji {
  QString text;
  QString name;
  QStringList tones;

  // The form in `tone` (0 for none, 1 to 5 light to dark), the plain form when it has no such form.
  QString inTone(int tone) const;
};

struct EmojiGroup {
  QString name;
  QList<Emoji> emojis;
};

// The emojis a keyboard offers, in the Unicode consortium's order and groups,
// read from its emoji-test.txt (Debian's unicode-data package). When no data
// file can be read, a small built-in set stands in, in one group.
class EmojiCatalog {
 public:
  // The skin-tone modifiers U+1F3FB to U+1F3FF.
  static constexpr int kToneCount = 5;

  // Reads `path`; an unreadable or empty file gives an empty catalog.
  static EmojiCatalog fromFile(const QString& path);
  // Parses the text of an emoji-test.txt.
  static EmojiCatalog fromText(const QString& text);
  static EmojiCatalog builtIn();
  // The system's data file, read once; the built-in set when it is missing.
  static const EmojiCatalog& system();
  // Where the system's data file is looked for (empty when none is found).
  static QString systemFilePath();

  const QList<EmojiGroup>& groups() const { return m_groups; }
  bool isEmpty() const { return m_groups.isEmpty(); }
  bool isBuiltIn() const { return m_builtIn; }
  int size() const;

  // The emojis whose name has, for every word of `query`, a word that starts
  // with it (case ignored), in catalog order.
  QList<Emoji> search(const QString& query) const;
  // The emoji of that text in any of its forms; nullptr when unknown.
  const Emoji* find(const QString& text) const;

 private:
  QList<EmojiGroup> m_groups;
  bool m_builtIn = false;
};

}  // namespace platform
