#pragma once

#include <QPointer>
#include <QWidget>

// The modal progress indicator of the group operations: a blue ring alone,
// which a click beside it does not close. Shown before an operation's call
// and closed once, when the call has answered or failed.
class GroupProgressDialog : public QWidget {
  Q_OBJECT
 public:
  // Shows the indicator over `page`'s navigator.
  static GroupProgressDialog* showOver(QWidget* page);
  // Closes it unless it is gone already; safe to call more than once.
  static void close(QPointer<GroupProgressDialog>& shown);

 private:
  explicit GroupProgressDialog(QWidget* parent = nullptr);
};
