/*
 * Keeps users in three linked containers: m_users owns the records by id, m_idByMobile leads from
 * a number to an id, and m_order holds the registration order that the unordered map lacks. Change
 * a stored number through changeMobile, so that the index follows the record. Pointers to records
 * survive later additions, as std::unordered_map does not move its elements.
 */
#include "user_directory.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "tokens.h"

namespace fake {
namespace {
constexpr int kMobileDigits = 10;

QString digitsOf(const QString& text) {
  QString digits;
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits;
}
}  // namespace

User& UserDirectory::add(User user) {
  if (user.id.isEmpty()) {
    // Skips ids that users brought along: with "1001" taken, the next user gets "1002".
    do user.id = QString::number(m_nextId++);
    while (m_users.contains(user.id));
  }
  const QString id = user.id;
  if (!user.mobileNo.isEmpty()) m_idByMobile[user.mobileNo] = id;
  // Adding a known id again replaces the record but keeps its place in the order.
  if (!m_users.contains(id)) m_order.push_back(id);
  User& stored = m_users[id];
  stored = std::move(user);
  return stored;
}

const User* UserDirectory::find(const QString& id) const {
  const auto found = m_users.find(id);
  return found == m_users.end() ? nullptr : &found->second;
}

User* UserDirectory::find(const QString& id) { return const_cast<User*>(std::as_const(*this).find(id)); }

const User* UserDirectory::findByMobile(const QString& number) const {
  const QString digits = digitsOf(number);
  if (digits.size() < kMobileDigits) return nullptr;
  const auto found = m_idByMobile.find(digits.right(kMobileDigits));
  if (found == m_idByMobile.end()) return nullptr;
  const User* user = find(found->second);
  const QString prefix = digits.left(digits.size() - kMobileDigits);
  // Digits in front of the last ten must equal the user's calling code: "+91 98765 43210" leaves
  // "91", which fits a countryCode of "+91", while "0 98765 43210" finds nobody.
  if (!prefix.isEmpty() && prefix != digitsOf(user->countryCode)) return nullptr;
  return user;
}

std::vector<const User*> UserDirectory::search(const QString& text, const QString& exceptUserId, int limit) const {
  std::vector<const User*> hits;
  const QString needle = text.trimmed();
  if (needle.isEmpty()) return hits;
  static const QRegularExpression numberPattern(QStringLiteral("^[+0-9 ]+$"));
  const bool byNumber = numberPattern.match(needle).hasMatch();
  // Keeps the last ten digits, so a needle with a calling code can still match a stored number
  // that has none.
  const QString needleDigits = digitsOf(needle).right(kMobileDigits);
  for (const QString& id : m_order) {
    if (int(hits.size()) >= limit) break;
    if (id == exceptUserId) continue;
    const User& user = m_users.at(id);
    const bool matches =
        byNumber ? user.mobileNo.contains(needleDigits) : user.fullName().contains(needle, Qt::CaseInsensitive);
    if (matches) hits.push_back(&user);
  }
  return hits;
}

// Checks before it changes anything, so a refusal leaves record and index alone. The user's own
// number is accepted by comparing addresses, so `user` must be the stored record and not a copy.
bool UserDirectory::changeMobile(User& user, const QString& number) {
  const User* holder = findByMobile(number);
  if (holder && holder != &user) return false;
  // Must run while the record still holds the old number, which is the key. An unchanged number is
  // removed here and put back below.
  m_idByMobile.erase(user.mobileNo);
  user.mobileNo = number;
  m_idByMobile[number] = user.id;
  return true;
}

// Each call draws a new salt, so equal passwords get different hashes. A check must hash the salt
// followed by the UTF-8 password, in this order.
void UserDirectory::setPassword(User& user, const QString& password) {
  user.passwordSalt = randomBytes(16);
  user.passwordHash = QCryptographicHash::hash(user.passwordSalt + password.toUtf8(), QCryptographicHash::Sha256);
}

}  // namespace fake
