#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include <QHash>  // std::hash<QString>
#include <QString>
#include <QStringList>

namespace fake {

// One one-time code as it was sent to the user.
struct IssuedCode {
  QString userId;
  QString channel;  // "ALL", "MOBILE" or "EMAIL", as requested
  QString code;
};

// The one-time codes waiting to be typed. Each is good once and for ten
// minutes; a fixed code, when set, is issued instead of random ones.
class CodeBook {
 public:
  using Listener = std::function<void(const IssuedCode&)>;

  void setFixedCode(const QString& code) { m_fixedCode = code; }
  // Told of every code issued (the executable prints them, standing in for the text message).
  void setListener(Listener listener) { m_listener = std::move(listener); }

  QString issue(const QString& userId, const QString& channel, qint64 nowMs);
  // Whether `code` was issued to the user on one of `channels` and is still good; uses it up.
  bool consume(const QString& userId, const QStringList& channels, const QString& code, qint64 nowMs);
  // The newest code issued to the user, used or not ("" when none).
  QString lastIssued(const QString& userId) const;

 private:
  struct Pending {
    IssuedCode code;
    qint64 issuedMs = 0;
  };
  QString m_fixedCode;
  Listener m_listener;
  std::unordered_map<QString, std::vector<Pending>> m_pending;
  std::unordered_map<QString, QString> m_lastIssued;
};

}  // namespace fake
