/*
 * Shows contacts as rows and marks those that are selected. The contacts and the selection are
 * stored apart, and data() joins them by looking each contact up in the selection.
 */
#include "lists/contact_list_model.h"

#include "config/app_config.h"
#include "support/avatar_initials.h"

namespace {

// A last message that names a picture says nothing worth a subtitle.
bool showsLastMessage(const QString& text) {
  if (text.isEmpty()) return false;
  // A case-sensitive match anywhere in the text: "see cat.png" is hidden as well.
  for (const char* picture : {".jpg", ".png", ".jpeg", "image_cropper"})
    if (text.contains(QLatin1String(picture))) return false;
  return true;
}

}  // namespace

ContactListModel::ContactListModel(QObject* parent) : QAbstractListModel(parent) {}

int ContactListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_contacts.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_contacts.size()) return {};
  const Contact& contact = m_contacts.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return contact.title;
    case SubtitleRole: return showsLastMessage(contact.lastMessage) ? contact.lastMessage : QString();
    case PictureRole: return config::pictureAddress(contact.image);
    case InitialRole: return avatar_initials::firstLetter(contact.title, QStringLiteral("?"));
    // Found by comparing Contact values, not rows, so the selection still applies after
    // setContacts() reorders the list.
    case SelectedRole: return m_selected.contains(contact);
    default: return {};
  }
}

void ContactListModel::setContacts(QList<Contact> contacts) {
  beginResetModel();
  m_contacts = std::move(contacts);
  endResetModel();
}

void ContactListModel::setSelection(const QList<Contact>& selected) {
  m_selected = selected;
  // Any row may have gained or lost its mark, so the whole range is reported, for this role only.
  // An empty list has no first or last index to report.
  if (!m_contacts.isEmpty()) emit dataChanged(index(0), index(int(m_contacts.size()) - 1), {SelectedRole});
}
