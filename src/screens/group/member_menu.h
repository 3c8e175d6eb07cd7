#pragma once

#include <QColor>
#include <QMenu>

// The menu of a member row: plain entries, and warning entries whose icon
// and label are red (dismissing an administrator, removing a member).
class MemberMenu : public QMenu {
  Q_OBJECT
 public:
  explicit MemberMenu(QWidget* parent = nullptr);

  QAction* addEntry(const QString& icon, const QString& label, const QColor& iconColour);
  QAction* addWarningEntry(const QString& icon, const QString& label);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
