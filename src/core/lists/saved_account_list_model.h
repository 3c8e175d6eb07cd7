#pragma once

#include <QAbstractListModel>
#include <QList>

#include "records/saved_account_model.h"

// The saved accounts the credentials screen lists, one row each, in the
// service's order. The rows carry no password to any view.
class SavedAccountListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { AppNameRole = Qt::UserRole + 1, NicknameRole, UsernameRole, LogoUrlRole };

  using QAbstractListModel::QAbstractListModel;

  void setAccounts(QList<SavedAccountModel> accounts);
  const SavedAccountModel& accountAt(int row) const { return m_accounts.at(row); }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QList<SavedAccountModel> m_accounts;
};
