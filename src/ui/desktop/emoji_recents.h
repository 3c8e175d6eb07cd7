#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The recently used emojis, most recent first, kept in the preference store
// under "recent" as a JSON list of texts. Without an open store they live for
// this panel only.
class EmojiRecents {
 public:
  explicit EmojiRecents(int limit);

  QStringList list() const { return m_list; }
  // Puts `emoji` first (once), drops the oldest past the limit and stores the list.
  void add(const QString& emoji);

  // The stored list; anything unreadable counts as none.
  static QStringList stored();

 private:
  int m_limit;
  QStringList m_list;
};

}  // namespace platform
