#pragma once

#include <QWidget>

#include "profile/profile_rules.h"

class QLabel;
class QToolButton;

// One labelled value of the own profile, with its verified mark or warning.
// A long press anywhere on a copyable row asks for its value to be copied; the
// warning asks for the verification.
class ProfileFieldRow : public QWidget {
  Q_OBJECT
 public:
  ProfileFieldRow(const profile_rules::Row& row, profile_rules::Mark mark, double widthFactor, double heightFactor,
                  QWidget* parent = nullptr);

  QString label() const;
  QString value() const;
  profile_rules::Mark mark() const { return m_mark; }
  // The mark's icon, or nullptr for none.
  QToolButton* markButton() const { return m_markButton; }

 signals:
  void copyRequested(const QString& value);
  void verifyRequested();

 private:
  QLabel* m_label;
  QLabel* m_value;
  profile_rules::Mark m_mark;
  QToolButton* m_markButton = nullptr;
};
