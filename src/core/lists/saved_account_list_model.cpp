/*
 * Holds the account records behind a Qt view: a new list replaces the old one whole, and each cell
 * is read from its record on demand.
 */
#include "lists/saved_account_list_model.h"

void SavedAccountListModel::setAccounts(QList<SavedAccountModel> accounts) {
  beginResetModel();
  m_accounts = std::move(accounts);
  endResetModel();
}

int SavedAccountListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_accounts.size());
}

QVariant SavedAccountListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_accounts.size()) return {};
  const SavedAccountModel& account = m_accounts.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
    // Only an absent name gets the fallback; a present but empty one is shown empty.
    case AppNameRole: return account.appName.value_or(QStringLiteral("Unknown App"));
    case NicknameRole: return account.nickname.value_or(QString());
    case UsernameRole: return account.username.value_or(QString());
    case LogoUrlRole: return account.logoUrl.value_or(QString());
    default: return {};
  }
}
