/*
 * Loads the recent emojis from the preference store once, on construction, then keeps them in
 * memory and writes the whole list back on each add().
 */
#include "desktop/emoji_recents.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/preference_keys.h"
#include "platform/preferences.h"

namespace platform {

// m_limit is declared before m_list and so is set first, which mid() depends on.
EmojiRecents::EmojiRecents(int limit) : m_limit(qMax(1, limit)), m_list(stored().mid(0, m_limit)) {}

QStringList EmojiRecents::stored() {
  if (!preferences) return {};
  const std::optional<QString> text = preferences->getString(preference_keys::recentEmojis);
  if (!text) return {};
  const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
  QStringList list;
  // Text that is not a JSON array yields an empty array here, and so no recents.
  for (const QJsonValue& entry : document.array()) {
    // A plain text, or an entry that names its emoji.
    QString emoji = entry.toString();
    if (emoji.isEmpty() && entry.isObject()) {
      const QJsonValue inner = entry.toObject().value(QLatin1String("emoji"));
      // Accepts {"emoji": "😀"} as well as {"emoji": {"emoji": "😀"}}.
      emoji = inner.isObject() ? inner.toObject().value(QLatin1String("emoji")).toString() : inner.toString();
    }
    if (!emoji.isEmpty() && !list.contains(emoji)) list.append(emoji);
  }
  return list;
}

void EmojiRecents::add(const QString& emoji) {
  if (emoji.isEmpty()) return;
  // Removing first turns a repeat into a move: adding C to A, B, C gives C, A, B.
  m_list.removeAll(emoji);
  m_list.prepend(emoji);
  while (m_list.size() > m_limit) m_list.removeLast();
  if (!preferences) return;
  const QByteArray json = QJsonDocument(QJsonArray::fromStringList(m_list)).toJson(QJsonDocument::Compact);
  preferences->setString(preference_keys::recentEmojis, QString::fromUtf8(json));
}

}  // namespace platform
