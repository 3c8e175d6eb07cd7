#pragma once

#include <unordered_map>
#include <vector>

#include "model.h"

namespace fake {

// Every registered user, found by id or by mobile number.
class UserDirectory {
 public:
  // Registers `user`, giving it the next free id when it has none; returns the stored record.
  User& add(User user);
  const User* find(const QString& id) const;
  User* find(const QString& id);
  // By the ten-digit number, also when the calling code stands in front of it
  // (with or without "+", with blanks between).
  const User* findByMobile(const QString& number) const;
  // Users whose name or number contains `text` (case-insensitive), in
  // registration order, without `exceptUserId`, at most `limit` of them.
  std::vector<const User*> search(const QString& text, const QString& exceptUserId, int limit) const;

  // Gives `user` another number; false when another user has it.
  bool changeMobile(User& user, const QString& number);
  static void setPassword(User& user, const QString& password);

 private:
  std::unordered_map<QString, User> m_users;
  std::unordered_map<QString, QString> m_idByMobile;
  std::vector<QString> m_order;
  int m_nextId = 1001;
};

}  // namespace fake
