#include "chat/attachments/download_complete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_theme.h"
#include "navigation/navigator.h"

DownloadCompleteDialog::DownloadCompleteDialog(const QString& path, QWidget* parent)
    : RoundedDialog(12, parent),
      m_text(QStringLiteral("File downloaded successfully to:\n") + path),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("downloadComplete"));
  const ThemeData theme = AppTheme::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 12);
  column->setSpacing(16);
  auto* title = new QLabel(QStringLiteral("Download Complete"), this);
  title->setFont(theme.font(20, QFont::Medium));
  column->addWidget(title);
  auto* body = new QLabel(m_text, this);
  body->setObjectName(QStringLiteral("downloadPath"));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->setFont(theme.font(14));
  body->setMaximumWidth(460);
  column->addWidget(body);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_ok->setFlat(true);
  m_ok->setCursor(Qt::PointingHandCursor);
  m_ok->setFont(theme.font(14, QFont::Medium));
  buttons->addWidget(m_ok);
  column->addLayout(buttons);
  connect(m_ok, &QPushButton::clicked, this, [this] { closeWith(QVariant()); });
}

QString DownloadCompleteDialog::text() const { return m_text; }

QCoro::Task<> DownloadCompleteDialog::show(Navigator* navigator, QString path) {
  Navigator::DialogOptions options;
  options.barrierDismissible = true;
  co_await navigator->showDialog(new DownloadCompleteDialog(path), options);
}
