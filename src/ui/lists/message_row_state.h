#pragma once

#include <optional>

#include <QObject>
#include <QSet>
#include <QString>

// What the conversation knows of its rows beyond the messages themselves:
// which are selected, which are opened past "Read more", which one flashes
// after a jump to it, and which files were already saved. The screen changes
// it; the bubble delegate reads it while painting, and the list repaints on
// `changed`.
class MessageRowState : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  bool isSelected(qint64 messageId) const;
  bool isExpanded(qint64 messageId) const;
  bool isHighlighted(qint64 messageId) const;
  bool isDownloaded(qint64 messageId) const;
  bool selectionMode() const { return !m_selectedIds.isEmpty(); }

  // Ids as decimal texts, the way the conversation keeps them.
  void setSelectedIds(const QSet<QString>& ids);
  void setExpanded(qint64 messageId, bool expanded);
  void setHighlightedId(std::optional<qint64> messageId);
  void setDownloadedIds(const QSet<QString>& ids);

 signals:
  void changed();

 private:
  QSet<QString> m_selectedIds;
  QSet<qint64> m_expanded;
  std::optional<qint64> m_highlightedId;
  QSet<QString> m_downloadedIds;
};
