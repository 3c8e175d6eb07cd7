/*
 * Turns the text of an emoji data file into groups of emojis, hanging each toned sequence it can
 * place on its plain emoji, and answers lookups by walking those groups in order. system() ties
 * the steps together: it finds a path, reads it through fromFile() and fromText(), and falls back
 * to builtIn() when that yields no groups. The outcome sits in a function-level static, so later
 * calls return the same catalog. Parsing depends on line order, since a toned line can only join a
 * plain one already read in the same group.
 */
#include "desktop/emoji_catalog.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include "support/log.h"

namespace platform {
namespace {

constexpr char32_t kFirstTone = 0x1F3FB;
constexpr char32_t kLastTone = 0x1F3FF;
constexpr char32_t kPresentationSelector = 0xFE0F;

// "1F44B 1F3FB ; fully-qualified # 👋🏻 E1.0 waving hand: light skin tone"
const QRegularExpression& dataLine() {
  // The captures are the code points, the status and the name. The sample above gives "1F44B 1F3FB
  // ", "fully-qualified" and "waving hand: light skin tone"; the drawn emoji and the version are
  // matched but not kept.
  static const QRegularExpression line(
      QStringLiteral("^([0-9A-Fa-f ]+);\\s*([a-z-]+)\\s*#\\s*\\S+\\s+E\\d+\\.\\d+\\s+(.+)$"));
  return line;
}

QString textOf(const QList<char32_t>& points) { return QString::fromUcs4(points.constData(), points.size()); }

// The single tone of `points` (1 to 5), 0 for none, -1 for several different tones.
int toneOf(const QList<char32_t>& points) {
  int tone = 0;
  for (char32_t point : points) {
    if (point < kFirstTone || point > kLastTone) continue;
    // U+1F3FD gives 0x1F3FD - 0x1F3FB + 1 = 3. The same tone occurring twice, as in a sequence of
    // two people, still counts as one tone.
    const int each = int(point - kFirstTone) + 1;
    if (tone != 0 && tone != each) return -1;
    tone = each;
  }
  return tone;
}

}  // namespace

QString Emoji::inTone(int tone) const {
  // An emoji without toned forms has an empty list, so the size test also covers it. A list that
  // exists holds kToneCount entries, and an entry stays empty when its form was not in the file.
  if (tone < 1 || tone > tones.size()) return text;
  const QString toned = tones.at(tone - 1);
  return toned.isEmpty() ? text : toned;
}

EmojiCatalog EmojiCatalog::fromFile(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return fromText(QString::fromUtf8(file.readAll()));
}

EmojiCatalog EmojiCatalog::fromText(const QString& text) {
  EmojiCatalog catalog;
  bool skipGroup = false;
  QHash<QString, int> indexOf;  // plain form -> index in the current group
  const QStringList lines = text.split(u'\n');
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.startsWith(QLatin1String("# group:"))) {
      // The prefix "# group:" is 8 characters long. Lines starting "# subgroup:" do not match it
      // and are passed over below as comments.
      const QString name = line.mid(8).trimmed();
      // The components (tones and hair styles alone) are parts, not emojis to send.
      skipGroup = name == QLatin1String("Component");
      if (!skipGroup) catalog.m_groups.append({name, {}});
      // The stored indexes point into the group just left. Kept, they would attach a toned form to
      // an unrelated emoji of the new group.
      indexOf.clear();
      continue;
    }
    if (line.isEmpty() || line.startsWith(u'#') || skipGroup || catalog.m_groups.isEmpty()) continue;
    const QRegularExpressionMatch match = dataLine().match(line);
    if (!match.hasMatch() || match.captured(2) != QLatin1String("fully-qualified")) continue;
    QList<char32_t> points;
    bool readable = true;
    for (const QString& hex : match.captured(1).split(u' ', Qt::SkipEmptyParts)) {
      bool ok = false;
      const uint point = hex.toUInt(&ok, 16);
      // A bad number only sets the flag; the loop runs on, and the check after it drops the whole
      // line.
      if (!ok || point > 0x10FFFF) readable = false;
      points.append(char32_t(point));
    }
    if (!readable || points.isEmpty()) continue;
    EmojiGroup& group = catalog.m_groups.last();
    const int tone = toneOf(points);
    if (tone == 0) {
      // The size is read before the append, so it is the index the new emoji is about to get.
      indexOf.insert(textOf(points), int(group.emojis.size()));
      group.emojis.append({textOf(points), match.captured(3).trimmed(), {}});
      continue;
    }
    if (tone < 0) continue;  // two different tones: only reachable by typing them
    // A toned form belongs to its plain form: the tone removed, or (where the
    // plain form asks for emoji presentation) replaced by the selector.
    QList<char32_t> removed;
    // For 261D 1F3FB, `removed` is 261D and `replaced` is 261D FE0F. If the plain line was 261D
    // FE0F, only the second lookup finds it.
    QList<char32_t> replaced;
    for (char32_t point : points) {
      const bool isTone = point >= kFirstTone && point <= kLastTone;
      if (!isTone) removed.append(point);
      replaced.append(isTone ? kPresentationSelector : point);
    }
    int plain = indexOf.value(textOf(removed), -1);
    if (plain < 0) plain = indexOf.value(textOf(replaced), -1);
    if (plain < 0) continue;
    Emoji& base = group.emojis[plain];
    if (base.tones.isEmpty()) base.tones = QStringList(kToneCount, QString());
    // The first form read for a tone wins, and later sequences with the same plain form and tone
    // are ignored.
    if (base.tones[tone - 1].isEmpty()) base.tones[tone - 1] = textOf(points);
  }
  // Dropping groups without emojis makes isEmpty() true for a file with no usable line, which is
  // what system() tests before falling back.
  catalog.m_groups.removeIf([](const EmojiGroup& group) { return group.emojis.isEmpty(); });
  return catalog;
}

EmojiCatalog EmojiCatalog::builtIn() {
  static const std::pair<const char*, const char*> common[] = {
      {"😀", "grinning face"},
      {"😂", "face with tears of joy"},
      {"😊", "smiling face with smiling eyes"},
      {"😍", "smiling face with heart-eyes"},
      {"😘", "face blowing a kiss"},
      {"😎", "smiling face with sunglasses"},
      {"🤔", "thinking face"},
      {"😢", "crying face"},
      {"😡", "enraged face"},
      {"👍", "thumbs up"},
      {"👎", "thumbs down"},
      {"👏", "clapping hands"},
      {"🙏", "folded hands"},
      {"💪", "flexed biceps"},
      {"🎉", "party popper"},
      {"❤️", "red heart"},
      {"🔥", "fire"},
      {"✅", "check mark button"},
      {"⭐", "star"},
      {"💯", "hundred points"},
  };
  EmojiCatalog catalog;
  catalog.m_builtIn = true;
  EmojiGroup group{QStringLiteral("Smileys & Emotion"), {}};
  for (const auto& [text, name] : common) group.emojis.append({QString::fromUtf8(text), QString::fromUtf8(name), {}});
  catalog.m_groups.append(group);
  return catalog;
}

QString EmojiCatalog::systemFilePath() {
  const QString located =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("unicode/emoji/emoji-test.txt"));
  if (!located.isEmpty()) return located;
  const QString debian = QStringLiteral("/usr/share/unicode/emoji/emoji-test.txt");
  return QFile::exists(debian) ? debian : QString();
}

const EmojiCatalog& EmojiCatalog::system() {
  // The static is filled on the first call, so a data file installed later is not noticed until
  // the program restarts.
  static const EmojiCatalog catalog = [] {
    const QString path = systemFilePath();
    // An empty path gives an empty catalog, so a missing file and one without usable lines both
    // reach the fallback. The log message names the path only in the second case.
    EmojiCatalog read = fromFile(path);
    if (!read.isEmpty()) return read;
    logLine(QStringLiteral("⚠️ Emoji data not found (emoji-test.txt of the unicode-data package%1); "
                           "the emoji panel offers a small built-in set")
                .arg(path.isEmpty() ? QString() : QStringLiteral(" at ") + path));
    return builtIn();
  }();
  return catalog;
}

int EmojiCatalog::size() const {
  int count = 0;
  for (const EmojiGroup& group : m_groups) count += int(group.emojis.size());
  return count;
}

QList<Emoji> EmojiCatalog::search(const QString& query) const {
  const QStringList words = query.toLower().split(u' ', Qt::SkipEmptyParts);
  QList<Emoji> found;
  // all_of is true for an empty word list, so without this return a blank query would match the
  // whole catalog.
  if (words.isEmpty()) return found;
  static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
  for (const EmojiGroup& group : m_groups)
    for (const Emoji& emoji : group.emojis) {
      // "smiling face with heart-eyes" splits into smiling, face, with, heart and eyes, so "ey
      // smi" finds it: the query's words may come in any order.
      const QStringList nameWords = emoji.name.toLower().split(separators, Qt::SkipEmptyParts);
      const auto starts = [&nameWords](const QString& word) {
        return std::any_of(nameWords.begin(), nameWords.end(),
                           [&word](const QString& each) { return each.startsWith(word); });
      };
      if (std::all_of(words.begin(), words.end(), starts)) found.append(emoji);
    }
  return found;
}

// A toned text returns its plain emoji, so callers get the plain name. The pointer leads into this
// catalog's own lists and is valid only while they live unchanged.
const Emoji* EmojiCatalog::find(const QString& text) const {
  for (const EmojiGroup& group : m_groups)
    for (const Emoji& emoji : group.emojis)
      if (emoji.text == text || emoji.tones.contains(text)) return &emoji;
  return nullptr;
}

}  // namespace platform
