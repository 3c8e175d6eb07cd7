#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace platform {

// The emojis of one view of the picker: the text of each, its English name
// as the tool tip.
class EmojiGridModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  void setEmojis(QStringList texts, QStringList names);
  const QStringList& texts() const { return m_texts; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QStringList m_texts;
  QStringList m_names;
};

}  // namespace platform
