/*
 * Puts a small ring on the page's navigator as a modal dialog and takes it off again through the
 * pointer the caller keeps.
 */
#include "group/group_progress_dialog.h"

#include <QVBoxLayout>

#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "widgets/progress_ring.h"

GroupProgressDialog::GroupProgressDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("groupProgressDialog"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->addWidget(new ProgressRing(AppTheme::blue(), 4), 0, Qt::AlignCenter);
  setFixedSize(84, 84);
}

GroupProgressDialog* GroupProgressDialog::showOver(QWidget* page) {
  auto* dialog = new GroupProgressDialog;
  Navigator::DialogOptions options;
  options.barrierDismissible = false;
  Navigator::of(page)->openDialog(dialog, options);
  return dialog;
}

void GroupProgressDialog::close(QPointer<GroupProgressDialog>& shown) {
  if (!shown) return;
  GroupProgressDialog* dialog = shown.data();
  // Cleared before the removal, so the caller's pointer is already empty while the dialog goes and
  // a further call returns at once.
  shown.clear();
  if (Navigator* navigator = Navigator::of(dialog)) navigator->remove(dialog);
}
