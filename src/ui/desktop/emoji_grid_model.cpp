/*
 * Serves two parallel lists, texts and names, to an item view by row; setEmojis() swaps both
 * inside one model reset, so the view drops its old indexes and never sees a half-changed pair.
 */
#include "desktop/emoji_grid_model.h"

namespace platform {

void EmojiGridModel::setEmojis(QStringList texts, QStringList names) {
  beginResetModel();
  m_texts = std::move(texts);
  m_names = std::move(names);
  endResetModel();
}

int EmojiGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_texts.size()); }

QVariant EmojiGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_texts.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_texts.at(index.row());
    case Qt::ToolTipRole:
    // The name list may be shorter than the texts; a row beyond it gets an empty string.
    case Qt::AccessibleTextRole: return index.row() < m_names.size() ? m_names.at(index.row()) : QString();
    default: return {};
  }
}

}  // namespace platform
