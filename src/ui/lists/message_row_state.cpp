/*
 * Keeps the marks a message row can carry and emits `changed` only when a setter really alters
 * one, so setting the same value again causes no repaint.
 */
#include "lists/message_row_state.h"

// The set holds decimal texts, so message 42 is looked up as "42".
bool MessageRowState::isSelected(qint64 messageId) const { return m_selectedIds.contains(QString::number(messageId)); }

bool MessageRowState::isExpanded(qint64 messageId) const { return m_expanded.contains(messageId); }

bool MessageRowState::isHighlighted(qint64 messageId) const { return m_highlightedId == messageId; }

bool MessageRowState::isDownloaded(qint64 messageId) const {
  return m_downloadedIds.contains(QString::number(messageId));
}

void MessageRowState::setSelectedIds(const QSet<QString>& ids) {
  if (ids == m_selectedIds) return;
  m_selectedIds = ids;
  emit changed();
}

void MessageRowState::setExpanded(qint64 messageId, bool expanded) {
  if (expanded == m_expanded.contains(messageId)) return;
  if (expanded)
    m_expanded.insert(messageId);
  else
    m_expanded.remove(messageId);
  emit changed();
}

// One message at most is highlighted: a new id replaces the former one, and nullopt takes the
// highlight away.
void MessageRowState::setHighlightedId(std::optional<qint64> messageId) {
  if (messageId == m_highlightedId) return;
  m_highlightedId = messageId;
  emit changed();
}

void MessageRowState::setDownloadedIds(const QSet<QString>& ids) {
  if (ids == m_downloadedIds) return;
  m_downloadedIds = ids;
  emit changed();
}
