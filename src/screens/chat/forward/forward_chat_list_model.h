#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include "chat/forward/forward_target.h"
#include "records/chat_model.h"

// The chats the forward page offers, one row per entry of the service's chat
// list, with which of them are chosen. Rows never move: the order is the
// service's, and so is the order of the targets. A chat is its kind and id:
// a person and a group with the same id are two chats.
//
// Avatar pictures are fetched once per address while the model lives and
// shown from then on; an address that gives no picture keeps the initial.
class ForwardChatListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    ChatKeyRole = Qt::UserRole + 1,  // the row's ChatKey
    TitleRole,                       // "Unknown" when the entry has none
    LastMessageRole,                 // "" when there is none
    InitialRole,                     // the avatar's letter without a picture
    FirstWordRole,                   // the title up to its first blank
    PictureRole,                     // the avatar picture (a null QImage until it arrives, or without one)
    ChosenRole,                      // bool
    CheckProgressRole,               // 0 (not chosen) to 1 (chosen), for the check mark's change
  };

  explicit ForwardChatListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  void setEntries(QList<QJsonObject> entries);
  const QList<QJsonObject>& entries() const { return m_entries; }

  // Chooses the row's chat, or un-chooses it when it was chosen.
  void toggle(int row);
  void setChosen(int row, bool chosen);
  bool isChosen(int row) const;
  int chosenCount() const { return static_cast<int>(m_chosen.size()); }
  // The row of `chat`, -1 when none.
  int rowOf(const ChatKey& chat) const;
  ChatKey keyAt(int row) const;
  // Where the row's check mark stands in its change (see CheckProgressRole).
  void setCheckProgress(int row, double progress);

  // One target per chosen chat, in the order of the rows.
  QList<ForwardTarget> targets(const QString& caption) const;

 signals:
  void chosenChanged();

 private:
  QString imageAt(int row) const;
  void fetchPicture(const QString& url);
  void pictureArrived(const QString& url, const QImage& picture);

  QList<QJsonObject> m_entries;
  QSet<QString> m_chosen;             // ChatKey texts
  QHash<QString, double> m_progress;  // ChatKey text → check mark's change
  QHash<QString, QImage> m_pictures;  // address → picture (null: none to show)
  QSet<QString> m_fetching;
};
