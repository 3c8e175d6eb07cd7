#include "desktop/dialog_file_picker.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "desktop/desktop_dialogs.h"
#include "desktop/dialog_result.h"

namespace platform {

QCoro::Task<std::optional<QString>> DialogFilePicker::pickFile(QStringList extensions, QWidget* parent) {
  if (extensions.isEmpty()) return pick(QStringLiteral("All files (*)"), parent);
  QStringList patterns;
  for (const QString& extension : extensions) patterns.append(QStringLiteral("*.") + extension);
  return pick(QStringLiteral("Files (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'), parent);
}

QCoro::Task<std::optional<QString>> DialogFilePicker::pickImage(int /*quality*/, QWidget* parent) {
  return pick(QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"), parent);
}

QCoro::Task<std::optional<QString>> DialogFilePicker::pick(QString nameFilter, QWidget* parent) {
  auto* dialog = new QFileDialog(parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(nameFilter);
  // Where a user keeps files, not the program's working folder.
  dialog->setDirectory(desktop_dialogs::startFolder());
  // Qt's own dialog where no native one serves: the desktop look, wide
  // enough for its columns, the date in full.
  desktop_dialogs::useDesktopLook(dialog);
  dialog->resize(860, 520);
  for (QTreeView* details : dialog->findChildren<QTreeView*>()) {
    details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    details->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    details->header()->setStretchLastSection(false);
  }
  // Only a dialog that is still there can have been accepted.
  const std::optional<int> result = co_await openAndAwaitResult(dialog);
  if (result != QDialog::Accepted) co_return std::nullopt;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) co_return std::nullopt;
  co_return chosen.first();
}

}  // namespace platform
