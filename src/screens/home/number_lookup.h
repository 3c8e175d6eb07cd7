#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include "home/home_rules.h"

class QLineEdit;

// Finds the user of a mobile number as it is typed into a field: the field
// keeps the digits of what is typed or pasted, at most ten; a full number is looked up at once; while a
// lookup runs no second one starts. An answer is applied only while its number
// is still the one in the field: one for an earlier number is dropped, and the
// number there then, when full, is looked up in its turn.
class NumberLookup : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDigits = 10;

  // What the lookup of the number in the field answered.
  struct Outcome {
    QJsonObject answer;
    home_rules::LookupResult result;  // found or not, read from the answer
    bool unreadable = false;          // the lookup failed, or its hit could not be read
  };

  explicit NumberLookup(QLineEdit* field);

  bool isSearching() const { return m_searching; }
  // The outcome for the number in the field; none while it has fewer digits,
  // while it is looked up, and after any edit until its answer comes.
  const std::optional<Outcome>& outcome() const { return m_outcome; }

 signals:
  // After every edit of the number and every answer applied.
  void changed();

 private:
  void onTextChanged(const QString& text);
  QCoro::Task<> lookUp(QString number);

  QLineEdit* m_field;
  QString m_accepted;  // the number in the field, for the validator
  bool m_searching = false;
  std::optional<Outcome> m_outcome;
};
