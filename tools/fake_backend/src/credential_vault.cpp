/*
 * Keeps applications in a vector and saved accounts in a map, with a separate list of account ids
 * that remembers the order of first saving. Saving and removing must keep the map and the list in
 * step, because listing a user's accounts walks the list and looks up each id in the map.
 */
#include "credential_vault.h"

#include <algorithm>

namespace fake {

const Application& CredentialVault::addApplication(Application application) {
  if (application.id == 0) application.id = m_nextApplicationId++;
  m_applications.push_back(std::move(application));
  // The reference holds only until the next application is added, since the vector may then move
  // its elements.
  return m_applications.back();
}

const Application* CredentialVault::application(qint64 id) const {
  const auto found =
      std::find_if(m_applications.begin(), m_applications.end(), [&](const Application& a) { return a.id == id; });
  return found == m_applications.end() ? nullptr : &*found;
}

const SavedAccount& CredentialVault::save(SavedAccount account) {
  if (account.id == 0) account.id = m_nextAccountId++;
  const qint64 id = account.id;
  // Must run before the map access below, which creates the entry. A replaced account keeps its
  // old place in the order.
  if (!m_accounts.contains(id)) m_order.push_back(id);
  return m_accounts[id] = std::move(account);
}

const SavedAccount* CredentialVault::account(qint64 id) const {
  const auto found = m_accounts.find(id);
  return found == m_accounts.end() ? nullptr : &found->second;
}

bool CredentialVault::remove(qint64 id) {
  std::erase(m_order, id);
  return m_accounts.erase(id) > 0;
}

std::vector<const SavedAccount*> CredentialVault::accountsOf(const QString& userId) const {
  std::vector<const SavedAccount*> accounts;
  for (qint64 id : m_order) {
    // at() throws for an id that is not in the map, so the list must hold no removed ids.
    const SavedAccount& account = m_accounts.at(id);
    if (account.userId == userId) accounts.push_back(&account);
  }
  return accounts;
}

}  // namespace fake
