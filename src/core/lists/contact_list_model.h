#pragma once

#include <QAbstractListModel>
#include <QList>

#include "records/contact.h"

// The users offered by group creation, one row each, with the users chosen so
// far (kept in the order of choosing, and kept when the rows change).
class ContactListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    TitleRole = Qt::UserRole + 1,
    SubtitleRole,  // the last message when a row shows it, else ""
    PictureRole,   // the picture's full address, "" for none
    InitialRole,   // the first character of the title in upper case, "?" for none
    SelectedRole,
  };

  explicit ContactListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  void setContacts(QList<Contact> contacts);
  const QList<Contact>& contacts() const { return m_contacts; }
  const Contact& contactAt(int row) const { return m_contacts.at(row); }

  // The chosen users tell the rows which of them to mark.
  void setSelection(const QList<Contact>& selected);

 private:
  QList<Contact> m_contacts;
  QList<Contact> m_selected;
};
