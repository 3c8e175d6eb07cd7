/*
 * Shows a file's name on a card above a caption bar and runs the send operation it was given. The
 * bar's signal starts send() detached; send() locks the page, awaits the operation with the
 * trimmed caption, then removes the page on success or unlocks it after a failure. The page ends
 * through the navigator, whose result tells a close (a caption) from a send (an invalid value).
 * m_isUploading guards both ways out, so a close and a send cannot overlap.
 */
#include "chat/attachments/file_preview_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "chat/attachments/busy_layer.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/preview_chrome.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/plain_label.h"

FilePreviewWidget::FilePreviewWidget(QString fileName, QString initialCaption, SendOperation onSend, QWidget* parent)
    : Page(parent),
      m_fileName(std::move(fileName)),
      m_onSend(std::move(onSend)),
      m_close(new QPushButton(this)),
      m_busyLayer(nullptr) {
  setObjectName(QStringLiteral("filePreview"));
  QVBoxLayout* column = preview_chrome::blackColumn(this);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 16, 8);
  preview_chrome::styleCloseButton(m_close);
  bar->addWidget(m_close);
  auto* title = new PlainLabel(QStringLiteral("Preview"), this);
  title->setFont(AppTheme::current().font(20, QFont::Medium));
  title->setStyleSheet(QStringLiteral("color: white;"));
  bar->addWidget(title, 1);
  column->addLayout(bar);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(24, 24, 24, 24);
  body->addStretch(1);
  auto* card = new QWidget(this);
  card->setObjectName(QStringLiteral("fileCard"));
  card->setAttribute(Qt::WA_StyledBackground);
  card->setStyleSheet(QStringLiteral("#fileCard { background: #212121; border-radius: 16px; }"));
  card->setMinimumWidth(260);
  card->setMaximumWidth(420);
  auto* cardColumn = new QVBoxLayout(card);
  cardColumn->setContentsMargins(24, 32, 24, 32);
  cardColumn->setSpacing(16);
  auto* icon = new AppIcon(QStringLiteral("insert_drive_file"), Qt::white, 72, card);
  cardColumn->addWidget(icon, 0, Qt::AlignHCenter);
  auto* name = new PlainLabel(m_fileName, card);
  name->setObjectName(QStringLiteral("fileName"));
  name->setTextFormat(Qt::PlainText);
  name->setWordWrap(true);
  name->setAlignment(Qt::AlignCenter);
  name->setFont(AppTheme::current().font(16));
  name->setStyleSheet(QStringLiteral("color: white;"));
  cardColumn->addWidget(name);
  body->addWidget(card, 0, Qt::AlignHCenter);
  body->addStretch(1);
  column->addLayout(body, 1);

  column->addWidget(buildCaptionBar(initialCaption));
  // Built with the whole page as its parent, so that it covers the top bar and the caption too.
  m_busyLayer = new BusyLayer(0.6, this);

  connect(m_close, &QPushButton::clicked, this, &FilePreviewWidget::close);
}

QWidget* FilePreviewWidget::buildCaptionBar(const QString& initialCaption) {
  m_captionBar = new CaptionBar(initialCaption, QColor::fromRgba(0xFFFAFAFA), this);
  connect(m_captionBar, &CaptionBar::sendRequested, this,
          [this] { startDetached(send(), QStringLiteral("the file preview's send")); });
  return m_captionBar;
}

void FilePreviewWidget::close() {
  // A close during the upload is ignored; the page stays until send() settles the outcome.
  if (m_isUploading) return;
  navigator()->remove(this, m_captionBar->text().trimmed());
}

QCoro::Task<> FilePreviewWidget::send() {
  if (m_isUploading) co_return;
  // The page can go away while the operation is awaited, so after the await it is reached only
  // through this guard.
  auto self = guarded(this);
  setUploading(true);
  // The local copy lives in the coroutine's frame, so the callable and what it captured outlast
  // the await even if the page and m_onSend are destroyed.
  const SendOperation operation = m_onSend;
  const QString caption = m_captionBar->text().trimmed();
  bool raised = false;
  try {
    co_await operation(caption);
  } catch (const std::exception& error) {
    raised = true;
    logLine(QStringLiteral("Send file error: ") + failureText(error));
  }
  // Nothing of the page may be touched past this point unless it is still shown.
  if (!self.shown()) co_return;
  if (!raised) {
    self->navigator()->remove(self.get(), QVariant());
    co_return;
  }
  // The page stays open with its caption intact, and unlocking it lets the user send again.
  self->showNotice(QStringLiteral("Upload failed"), NoticeKind::Failure, std::chrono::seconds(4));
  self->setUploading(false);
}

void FilePreviewWidget::setUploading(bool uploading) {
  m_isUploading = uploading;
  m_close->setEnabled(!uploading);
  m_captionBar->setBusy(uploading);
  m_busyLayer->setVisible(uploading);
  // Raising puts the layer above its siblings, whatever order they were created or raised in.
  if (uploading) m_busyLayer->raise();
}
