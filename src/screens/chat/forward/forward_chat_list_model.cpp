/*
 * Serves a list of JSON chat entries to the views and keeps which chats are chosen. Titles, keys
 * and initials are worked out from the entry on each request, not stored. Choice and check
 * progress are kept by the chat key's text and pictures by address, so rows that share a chat or
 * an address share that state. A first request for a picture starts its fetch, and its arrival is
 * announced through dataChanged.
 */
#include "chat/forward/forward_chat_list_model.h"

#include <QUrl>

#include "chat/forward/forward_rules.h"
#include "widgets/network_picture.h"

ForwardChatListModel::ForwardChatListModel(QObject* parent) : QAbstractListModel(parent) {}

int ForwardChatListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat, so a valid parent, which is a row, has no children.
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

ChatKey ForwardChatListModel::keyAt(int row) const { return forward_rules::entryKey(m_entries.at(row)); }

QString ForwardChatListModel::imageAt(int row) const {
  return forward_rules::textOf(m_entries.at(row).value(QStringLiteral("image"))).value_or(QString());
}

QVariant ForwardChatListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size()) return {};
  const int row = index.row();
  const QJsonObject& entry = m_entries.at(row);
  switch (role) {
    case ChatKeyRole: return QVariant::fromValue(keyAt(row));
    case Qt::DisplayRole:
    case TitleRole: return forward_rules::entryTitle(entry);
    case LastMessageRole: return forward_rules::textOf(entry.value(QStringLiteral("lastMessage"))).value_or(QString());
    case InitialRole: return forward_rules::avatarInitial(forward_rules::entryTitle(entry));
    case FirstWordRole: return forward_rules::firstWord(forward_rules::entryTitle(entry));
    case PictureRole: {
      const QString url = imageAt(row);
      if (url.isEmpty()) return QImage();
      const auto found = m_pictures.constFind(url);
      // A stored null picture counts as found too, so its address is not asked for again.
      if (found != m_pictures.constEnd()) return *found;
      // Rows are painted before their pictures arrive; the first paint asks.
      const_cast<ForwardChatListModel*>(this)->fetchPicture(url);
      return QImage();
    }
    case ChosenRole: return isChosen(row);
    case CheckProgressRole: {
      const QString id = keyAt(row).text();
      const auto found = m_progress.constFind(id);
      // A stored progress wins over the chosen state; without one the mark stands fully at 1 or 0.
      return found != m_progress.constEnd() ? *found : (m_chosen.contains(id) ? 1.0 : 0.0);
    }
    default: return {};
  }
}

void ForwardChatListModel::setEntries(QList<QJsonObject> entries) {
  beginResetModel();
  m_entries = std::move(entries);
  // Choices and progress belong to the old entries and go with them. Pictures stay, so an address
  // already fetched shows at once in the new list.
  m_chosen.clear();
  m_progress.clear();
  endResetModel();
  emit chosenChanged();
}

void ForwardChatListModel::toggle(int row) { setChosen(row, !isChosen(row)); }

void ForwardChatListModel::setChosen(int row, bool chosen) {
  // Setting the state a row already has emits nothing, so listeners hear of real changes only.
  if (row < 0 || row >= m_entries.size() || isChosen(row) == chosen) return;
  const QString id = keyAt(row).text();
  if (chosen)
    m_chosen.insert(id);
  else
    m_chosen.remove(id);
  // Entries of the same chat are chosen together.
  for (int other = 0; other < m_entries.size(); ++other)
    if (keyAt(other).text() == id) emit dataChanged(index(other), index(other), {ChosenRole, CheckProgressRole});
  emit chosenChanged();
}

bool ForwardChatListModel::isChosen(int row) const {
  // The range check comes before keyAt, so a row of -1 from rowOf simply reads as not chosen.
  return row >= 0 && row < m_entries.size() && m_chosen.contains(keyAt(row).text());
}

int ForwardChatListModel::rowOf(const ChatKey& chat) const {
  for (int row = 0; row < m_entries.size(); ++row)
    if (keyAt(row) == chat) return row;
  return -1;
}

void ForwardChatListModel::setCheckProgress(int row, double progress) {
  if (row < 0 || row >= m_entries.size()) return;
  m_progress.insert(keyAt(row).text(), progress);
  emit dataChanged(index(row), index(row), {CheckProgressRole});
}

QList<ForwardTarget> ForwardChatListModel::targets(const QString& caption) const {
  QList<ForwardTarget> chosen;
  // Entries can repeat a chat: with rows A, B, A and A chosen, the first A gives the one target
  // and the last is skipped.
  QSet<QString> taken;
  for (int row = 0; row < m_entries.size(); ++row) {
    const QString id = keyAt(row).text();
    if (!m_chosen.contains(id) || taken.contains(id)) continue;
    taken.insert(id);
    chosen.append(ForwardTarget::fromEntry(m_entries.at(row), caption));
  }
  return chosen;
}

void ForwardChatListModel::fetchPicture(const QString& url) {
  // An address stays in the set after its fetch ends, which keeps repeated paints from starting a
  // second one.
  if (m_fetching.contains(url)) return;
  m_fetching.insert(url);
  // The model owns the loader, so a fetch still running ends with it. Once finished, the loader
  // goes through deleteLater because it is still emitting the signal at that moment.
  auto* loader = new NetworkPicture(QUrl(url), this);
  connect(loader, &NetworkPicture::finished, this, [this, loader, url](const QImage& picture) {
    loader->deleteLater();
    pictureArrived(url, picture);
  });
}

void ForwardChatListModel::pictureArrived(const QString& url, const QImage& picture) {
  m_pictures.insert(url, picture);
  // Several rows may show the same address, so all are searched.
  for (int row = 0; row < m_entries.size(); ++row)
    if (imageAt(row) == url) emit dataChanged(index(row), index(row), {PictureRole});
}
