/*
 * Builds a dialog around one share request and carries out what the person picks. With files in
 * the request, the files are what gets saved and copied, and the text goes along only on the
 * clipboard; without files, the text itself is saved or copied. Each action calls accept() once it
 * is done, so the awaiting coroutine tells success from dismissal by the dialog's result alone.
 * Saving takes two steps: the file dialog's selection comes back as a signal that starts the
 * writing.
 */
#include "desktop/share_dialog.h"

#include <algorithm>

#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QUrl>
#include <QVBoxLayout>

#include "desktop/desktop_dialogs.h"
#include "desktop/dialog_result.h"
#include "files/save_file.h"
#include "support/log.h"
#include "widgets/plain_label.h"

namespace platform {
namespace {

QString fileNames(const QStringList& files) {
  QStringList names;
  for (const QString& file : files) names.append(QFileInfo(file).fileName());
  return names.join(QLatin1Char('\n'));
}

// QSaveFile writes to a temporary file first, so a return before the commit leaves an existing
// target as it was.
bool writeText(const QString& text, const QString& target) {
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly)) return false;
  return save_file::writeAll(file, text.toUtf8()) && save_file::commitFlushed(file);
}

// Copies `source` to `target`, replacing a file the user chose to overwrite
// only once the whole copy is on disk: a full disk keeps the older file.
bool copyFile(const QString& source, const QString& target) {
  // Both paths are made absolute so that two spellings of one file match; saving a file onto
  // itself then counts as done.
  if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return true;
  QFile in(source);
  QSaveFile out(target);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) return false;
  // 1 << 20 is 1,048,576 bytes, so a file of 2.5 MiB passes through memory in three reads.
  constexpr qint64 kChunk = 1 << 20;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    // An empty chunk before the end means the read failed; without this test the loop might never
    // finish.
    if (chunk.isEmpty() || !save_file::writeAll(out, chunk)) return false;
  }
  return save_file::commitFlushed(out);
}

}  // namespace

ShareDialog::ShareDialog(ShareRequest request, QWidget* parent) : QDialog(parent), m_request(std::move(request)) {
  const QString title = m_request.subject.isEmpty() ? QStringLiteral("Share") : m_request.subject;
  setWindowTitle(title);
  desktop_dialogs::useDesktopLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 16, 20, 16);
  layout->setSpacing(12);
  // The title inside too: a window manager may draw none.
  auto* heading = new PlainLabel(title, this);
  heading->setObjectName(QStringLiteral("shareTitle"));
  heading->setTextFormat(Qt::PlainText);
  QFont headingFont = heading->font();
  // The look sizes its fonts in pixels, where pointSizeF() is -1.
  if (headingFont.pixelSize() > 0)
    headingFont.setPixelSize(qRound(headingFont.pixelSize() * 1.25));
  else
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
  headingFont.setBold(true);
  heading->setFont(headingFont);
  layout->addWidget(heading);
  if (!m_request.text.isEmpty()) {
    auto* text = new QPlainTextEdit(m_request.text, this);
    text->setReadOnly(true);
    text->setMinimumHeight(180);
    layout->addWidget(text, 1);
  }
  if (!m_request.files.isEmpty()) {
    auto* names = new PlainLabel(fileNames(m_request.files), this);
    names->setTextFormat(Qt::PlainText);
    names->setWordWrap(true);
    layout->addWidget(names);
  }

  auto* buttons = new QDialogButtonBox(this);
  connect(buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          &ShareDialog::copy);
  connect(buttons->addButton(QStringLiteral("Save as…"), QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
          &ShareDialog::saveAs);
  // openFolder() takes the first file without a check, so its button exists only when there are
  // files.
  if (!m_request.files.isEmpty())
    connect(buttons->addButton(QStringLiteral("Open folder"), QDialogButtonBox::ActionRole), &QPushButton::clicked,
            this, &ShareDialog::openFolder);
  // A plain "Close" like the other actions, without the style's icon.
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setIcon(QIcon());
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  for (QAbstractButton* button : buttons->buttons()) button->setIcon(QIcon());
  layout->addWidget(buttons);
  // The size hint wins where the buttons need more than the fixed widths. With text the dialog
  // starts 360 high to give the text box room; without it, only as high as its contents ask.
  setMinimumWidth(std::max(440, sizeHint().width()));
  resize(std::max(480, sizeHint().width()), m_request.text.isEmpty() ? sizeHint().height() : 360);
}

void ShareDialog::copy() {
  auto* data = new QMimeData;
  if (m_request.files.isEmpty()) {
    data->setText(m_request.text);
  } else {
    QList<QUrl> urls;
    for (const QString& file : m_request.files) urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    // The clipboard carries two forms: programs that take files read the URLs, the others get the
    // text, or the paths one per line when there is none.
    data->setText(m_request.text.isEmpty() ? m_request.files.join(QLatin1Char('\n')) : m_request.text);
  }
  // The clipboard takes ownership of `data`, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(data);
  accept();
}

// The save dialog is opened, not run, so no event loop nests in this one.
void ShareDialog::saveAs() {
  auto* dialog = new QFileDialog(this);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDirectory(desktop_dialogs::startFolder());
  desktop_dialogs::useDesktopLook(dialog);
  // Several files need a folder to go into; a single file or a plain text needs one file name.
  if (m_request.files.size() > 1) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog->selectFile(m_request.files.isEmpty() ? QStringLiteral("shared.txt")
                                                 : QFileInfo(m_request.files.first()).fileName());
  }
  connect(dialog, &QFileDialog::fileSelected, this, &ShareDialog::saveTo);
  dialog->open();
}

// `target` is a folder when there are several files and a file path otherwise, matching the mode
// saveAs() chose.
void ShareDialog::saveTo(const QString& target) {
  bool saved = true;
  if (m_request.files.isEmpty()) {
    saved = writeText(m_request.text, target);
  } else if (m_request.files.size() == 1) {
    saved = copyFile(m_request.files.first(), target);
  } else {
    // The copy stands left of && so that it is tried for each file even after an earlier one
    // failed; a single failure still marks the whole save as failed.
    for (const QString& file : m_request.files)
      saved = copyFile(file, QDir(target).filePath(QFileInfo(file).fileName())) && saved;
  }
  if (!saved) {
    logLine(QStringLiteral("❌ Could not save the shared items to ") + target);
    // The dialog stays open after a failure, so another place can be picked.
    return;
  }
  accept();
}

void ShareDialog::openFolder() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_request.files.first()).absolutePath()));
  accept();
}

QCoro::Task<ShareResult> DialogShareSheet::share(ShareRequest request, QWidget* parent) {
  auto* dialog = new ShareDialog(std::move(request), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  const std::optional<int> result = co_await openAndAwaitResult(dialog);
  // An empty optional is unequal to Accepted, so a dialog that ended without a result counts as
  // dismissed.
  co_return result == QDialog::Accepted ? ShareResult::Success : ShareResult::Dismissed;
}

}  // namespace platform
