// The dialog-based facilities, driven as a user would: each dialog is opened
// without a nested event loop, so the test finds it and answers it while the
// facility's coroutine waits.
#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "desktop/desktop_dialogs.h"
#include "desktop/dialog_file_picker.h"
#include "desktop/share_dialog.h"
#include "look/root_appearance.h"
#include "support/await.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"

namespace {

// Waits until a visible dialog of the given class exists and returns it, or null when the wait
// runs out, so callers check the result. `besides` is a dialog to pass over: the one from the step
// before may still exist when the next is looked for.
template <class Dialog>
Dialog* shownDialog(QWidget* besides = nullptr) {
  Dialog* found = nullptr;
  waitUntil([&] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* dialog = qobject_cast<Dialog*>(widget);
      if (dialog && dialog != besides && dialog->isVisible()) found = dialog;
    }
    return found != nullptr;
  });
  return found;
}

// Presses the first button whose text is exactly `label`. A missing button is recorded as a
// failure and the test goes on.
void click(QDialog* dialog, const QString& label) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == label) return button->click();
  }
  ADD_FAILURE() << "no button " << label.toStdString();
}

// The file is closed when `file` goes out of scope, so the bytes are on disk for whoever opens the
// returned path.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name));
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return file.fileName();
}

// Presses the share sheet's "Save as…" and picks `target` in the save dialog,
// replacing a file there without asking; the dialog, not accepted yet.
QFileDialog* chooseSaveTarget(QDialog* share, const QTemporaryDir& folder, const QString& target) {
  click(share, "Save as…");
  QFileDialog* saveDialog = shownDialog<QFileDialog>();
  // The callers assert on this null, as the helper can't end their test itself.
  if (!saveDialog) return nullptr;
  // Without this, accepting an existing target would bring up a question box that nobody in the
  // test answers.
  saveDialog->setOption(QFileDialog::DontConfirmOverwrite);
  saveDialog->setDirectory(folder.path());
  saveDialog->selectFile(target);
  return saveDialog;
}

// A file that can't be opened reads as empty, so a missing file fails a comparison with the
// expected bytes.
QByteArray contentsOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FilePicker, OffersTheAskedExtensionsAndGivesTheChosenFile) {
  QTemporaryDir folder;
  const QString report = writeFile(folder, "report.pdf", "%PDF");
  QWidget window;
  platform::DialogFilePicker picker;

  // The coroutine runs at once up to its wait for the dialog. The task is kept and awaited only
  // after the dialog has been answered; awaiting it earlier would block the test.
  QCoro::Task<std::optional<QString>> picking = picker.pickFile({"pdf", "docx"}, &window);
  QFileDialog* dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  // The extensions become one filter in the order asked for: "pdf" and "docx" give "Files (*.pdf
  // *.docx)".
  EXPECT_EQ(dialog->nameFilters(), QStringList{"Files (*.pdf *.docx)"});
  dialog->setDirectory(folder.path());
  dialog->selectFile(report);
  // QFileDialog makes accept() protected, while it is public in QDialog. The call is virtual, so
  // the file dialog's own version still runs.
  static_cast<QDialog*>(dialog)->accept();
  EXPECT_EQ(awaitTask(std::move(picking)), report);

  QCoro::Task<std::optional<QString>> cancelled = picker.pickImage(85, &window);
  dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->nameFilters().first().contains("*.png"));
  dialog->reject();
  EXPECT_EQ(awaitTask(std::move(cancelled)), std::nullopt);
}

TEST(FilePicker, OpensInTheUsersFolderWithTheDesktopLookAndTheWholeDate) {
  // The application's style sheet is on, as in the running client.
  RootAppearance::instance().apply(false, 1.0);
  QWidget window;
  platform::DialogFilePicker picker;
  QCoro::Task<std::optional<QString>> picking = picker.pickFile({}, &window);
  QFileDialog* dialog = shownDialog<QFileDialog>();
  ASSERT_NE(dialog, nullptr);
  // Canonical paths are compared, so a symbolic link on the way to the folder makes no difference.
  // The next check tells the start folder from the working directory, where a file dialog would
  // open by default.
  EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(desktop_dialogs::startFolder()).canonicalPath());
  EXPECT_NE(QDir(dialog->directory()).canonicalPath(), QDir::current().canonicalPath());
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    // A hidden button may never have been laid out, so its height says nothing.
    if (!button->isVisible()) continue;
    // A pill of the application is 50 high; a desktop button is of its text's height.
    EXPECT_LT(button->height(), 40) << button->text().toStdString();
  }
  QTreeView* details = dialog->findChild<QTreeView*>();
  ASSERT_NE(details, nullptr);
  // Column 0 holds the file name and is left out. Each other visible column has to be at least as
  // wide as its header asks for.
  for (int column = 1; column < details->header()->count(); ++column) {
    if (details->header()->isSectionHidden(column)) continue;
    EXPECT_GE(details->header()->sectionSize(column), details->header()->sectionSizeHint(column)) << column;
  }
  // The coroutine still waits for an answer, so the dialog is cancelled before the task is
  // awaited.
  dialog->reject();
  EXPECT_EQ(awaitTask(std::move(picking)), std::nullopt);
}

// Two things are needed: the address of a session bus and the portal's service file in one of the
// given folders. The three checks are an address without the file, both, and the file without an
// address. The folder is a temporary one, so the services of the machine don't matter.
TEST(FilePicker, ThePortalIsAskedForOnlyWhereTheSessionHasIt) {
  QTemporaryDir services;
  EXPECT_FALSE(desktop_dialogs::sessionHasPortal(QStringLiteral("unix:path=/run/user/1000/bus"), {services.path()}));
  writeFile(services, "org.freedesktop.portal.Desktop.service", "[D-BUS Service]\n");
  EXPECT_TRUE(desktop_dialogs::sessionHasPortal(QStringLiteral("unix:path=/run/user/1000/bus"), {services.path()}));
  EXPECT_FALSE(desktop_dialogs::sessionHasPortal(QString(), {services.path()}));
}

TEST(FilePicker, AnswersNothingWhenItsWindowGoesAwayWhileItIsOpen) {
  // Made with new so that it can be deleted while the picker is still waiting. The task must then
  // finish with no file rather than wait for a dialog that can't be answered.
  auto* window = new QWidget;
  platform::DialogFilePicker picker;
  QCoro::Task<std::optional<QString>> picking = picker.pickFile({}, window);
  ASSERT_NE(shownDialog<QFileDialog>(), nullptr);
  delete window;
  EXPECT_EQ(awaitTask(std::move(picking)), std::nullopt);
}

TEST(ShareSheet, CopiesTextOrFilesAndReportsDismissal) {
  QTemporaryDir folder;
  const QString photo = writeFile(folder, "photo.jpg", "jpeg bytes");
  platform::DialogShareSheet sheet;

  // The three values are the text, the title and the files. This round shares text, the next a
  // file, and the last is closed without a choice.
  QCoro::Task<platform::ShareResult> sharing = sheet.share({"Hello there", "Greeting", {}}, nullptr);
  platform::ShareDialog* dialog = shownDialog<platform::ShareDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Greeting");
  click(dialog, "Copy");
  EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Success);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Hello there");

  sharing = sheet.share({{}, {}, {photo}}, nullptr);
  // The dialog of the round before is passed over, so that a leftover isn't taken for the new one.
  dialog = shownDialog<platform::ShareDialog>(dialog);
  ASSERT_NE(dialog, nullptr);
  click(dialog, "Copy");
  EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Success);
  // A shared file is copied as its URL, not as its contents.
  EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), QList<QUrl>{QUrl::fromLocalFile(photo)});

  sharing = sheet.share({"Never mind", {}, {}}, nullptr);
  dialog = shownDialog<platform::ShareDialog>(dialog);
  ASSERT_NE(dialog, nullptr);
  dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
  EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Dismissed);
}

TEST(ShareSheet, TheDialogHasASizeATitleAndAPlainClose) {
  RootAppearance::instance().apply(false, 1.0);
  platform::DialogShareSheet sheet;
  QCoro::Task<platform::ShareResult> sharing = sheet.share({"A report", "Device Information", {}}, nullptr);
  platform::ShareDialog* dialog = shownDialog<platform::ShareDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_GE(dialog->width(), 440);
  EXPECT_GE(dialog->height(), 300);
  auto* title = dialog->findChild<QLabel*>(QStringLiteral("shareTitle"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Device Information");
  // QFontInfo gives the size really used. QFont::pixelSize() would be -1 for a font whose size was
  // set in points.
  EXPECT_GT(QFontInfo(title->font()).pixelSize(), QFontInfo(dialog->font()).pixelSize());
  QPushButton* close = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close);
  // Some desktop styles put an icon on standard buttons; this one must have none.
  EXPECT_TRUE(close->icon().isNull());
  EXPECT_LT(close->height(), 40);
  // Escape has to count as a dismissal, just like the Close button.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Dismissed);
}

// A shared file saved over an older one the user agreed to replace: copied
// whole, or, when the disk refuses it, the older file kept.
TEST(ShareSheet, SavesAFileWhereTheUserChoosesOrKeepsTheOlderOne) {
  // Both rounds share a file and replace an existing one; only the second has the disk refuse the
  // write.
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "written");
    QTemporaryDir folder;
    const QString photo = writeFile(folder, "photo.jpg", "jpeg bytes");
    const QString target = writeFile(folder, "copy of photo.jpg", "older file the user agreed to replace");
    platform::DialogShareSheet sheet;

    QCoro::Task<platform::ShareResult> sharing = sheet.share({{}, {}, {photo}}, nullptr);
    platform::ShareDialog* dialog = shownDialog<platform::ShareDialog>();
    ASSERT_NE(dialog, nullptr);
    QFileDialog* saveDialog = chooseSaveTarget(dialog, folder, target);
    ASSERT_NE(saveDialog, nullptr);
    // The limit is on only while accept() runs, so the save has to be tried within that call. It
    // is lifted straight after, before the test goes on with other work.
    FileSizeLimit disk;
    if (refused) disk.refuse();
    static_cast<QDialog*>(saveDialog)->accept();
    disk.allow();

    // The exact list also shows that no partly written or temporary file stays beside the two.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"copy of photo.jpg", "photo.jpg"}));
    if (!refused) {
      EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Success);
      EXPECT_EQ(contentsOf(target), "jpeg bytes");
      continue;
    }
    EXPECT_EQ(contentsOf(target), "older file the user agreed to replace");
    // A refused save leaves the share open, so its task would not finish until the sheet is
    // closed. The result is then Dismissed, not Success.
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Dismissed);
  }
}

// A shared text saved over an older file: written whole, or, when the disk
// refuses it, the older file kept, the refusal logged and the sheet still open.
TEST(ShareSheet, SavesTextWholeOrKeepsTheOlderFileWhenTheDiskRefuses) {
  // The dot and the curly quotes take more than one byte in UTF-8, so a save that counts
  // characters as bytes or uses another encoding would not match.
  const QString text = QStringLiteral("Device report\nCPU: 8 cores · “fast”\n");
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "written");
    QTemporaryDir folder;
    const QString target = writeFile(folder, "report.txt", "older report");
    platform::DialogShareSheet sheet;
    QCoro::Task<platform::ShareResult> sharing = sheet.share({text, "Device Information", {}}, nullptr);
    platform::ShareDialog* dialog = shownDialog<platform::ShareDialog>();
    ASSERT_NE(dialog, nullptr);
    QFileDialog* saveDialog = chooseSaveTarget(dialog, folder, target);
    ASSERT_NE(saveDialog, nullptr);
    // Capturing starts before accept(), because the refusal is logged during the save.
    LogCapture log;
    FileSizeLimit disk;
    if (refused) disk.refuse();
    static_cast<QDialog*>(saveDialog)->accept();
    disk.allow();

    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"report.txt"}) << "no new file is left behind";
    if (!refused) {
      EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Success);
      // The file must hold the text as UTF-8, byte for byte. A leftover of "older report" would
      // show here too.
      EXPECT_EQ(contentsOf(target), text.toUtf8());
      continue;
    }
    // The older text must survive whole, so the target can't have been emptied before the new text
    // was written.
    EXPECT_EQ(contentsOf(target), "older report");
    EXPECT_TRUE(log.contains(QStringLiteral("❌ Could not save the shared items to ") + target));
    EXPECT_TRUE(dialog->isVisible()) << "the user can try again or close it";
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close)->click();
    EXPECT_EQ(awaitTask(std::move(sharing)), platform::ShareResult::Dismissed);
  }
}

}  // namespace
