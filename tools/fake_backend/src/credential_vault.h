#pragma once

#include <unordered_map>
#include <vector>

#include "model.h"

namespace fake {

// The applications credentials can be saved for, and the saved accounts.
class CredentialVault {
 public:
  const Application& addApplication(Application application);
  const Application* application(qint64 id) const;
  const std::vector<Application>& applications() const { return m_applications; }

  // Stores a new account (id 0) or replaces the one with its id.
  const SavedAccount& save(SavedAccount account);
  const SavedAccount* account(qint64 id) const;
  bool remove(qint64 id);
  std::vector<const SavedAccount*> accountsOf(const QString& userId) const;

 private:
  std::vector<Application> m_applications;
  std::unordered_map<qint64, SavedAccount> m_accounts;
  std::vector<qint64> m_order;
  qint64 m_nextApplicationId = 1;
  qint64 m_nextAccountId = 1;
};

}  // namespace fake
