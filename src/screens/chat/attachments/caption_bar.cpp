/*
 * Lays out a caption field and a round send button, and turns a click on the button or Return in
 * the field into the one signal sendRequested. The bar sends nothing itself: its owner reads
 * text() and brackets the work with setBusy(). The busy flag picks the button's colour, so each
 * change of it is followed by a repaint of the button's style.
 */
#include "chat/attachments/caption_bar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "look/app_icon.h"
#include "look/app_theme.h"

namespace {

const QColor kSendBlue = QColor::fromRgba(0xFF34B7F1);
constexpr int kSendSize = 48;

}  // namespace

CaptionBar::CaptionBar(const QString& caption, const QColor& busySendColour, QWidget* parent)
    : QWidget(parent),
      m_field(new QLineEdit(caption, this)),
      m_send(new QPushButton(this)),
      m_busySendColour(busySendColour) {
  setObjectName(QStringLiteral("captionBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 12);
  row->setSpacing(8);

  m_field->setObjectName(QStringLiteral("caption"));
  m_field->setPlaceholderText(QStringLiteral("Add a caption..."));
  m_field->setFont(AppTheme::current().font(15));
  m_field->setFixedHeight(44);
  m_field->setStyleSheet(
      QStringLiteral("QLineEdit { background: #2A2A2A; color: white; border: none;"
                     " border-radius: 22px; padding: 0 16px; }"
                     "QLineEdit:disabled { color: #9E9E9E; }"));
  QPalette palette = m_field->palette();
  palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(0xFF9E9E9E));
  m_field->setPalette(palette);
  row->addWidget(m_field, 1);

  m_send->setObjectName(QStringLiteral("sendCaption"));
  m_send->setFixedSize(kSendSize, kSendSize);
  m_send->setCursor(Qt::PointingHandCursor);
  m_send->setIconSize(QSize(24, 24));
  m_send->setIcon(AppIcon::icon(QStringLiteral("send"), Qt::white, 24));
  m_send->setAccessibleName(QStringLiteral("Send"));
  row->addWidget(m_send);
  // Gives the button its idle style at once, since setBusy() may not run until the first send.
  paintSendButton();

  connect(m_send, &QPushButton::clicked, this, &CaptionBar::sendRequested);
  connect(m_field, &QLineEdit::returnPressed, this, &CaptionBar::sendRequested);
}

QString CaptionBar::text() const { return m_field->text(); }

void CaptionBar::setBusy(bool busy) {
  m_busy = busy;
  // With both disabled, neither Return nor a click can raise sendRequested again until
  // setBusy(false).
  m_field->setEnabled(!busy);
  m_send->setEnabled(!busy);
  paintSendButton();
}

void CaptionBar::paintSendButton() {
  const QColor colour = m_busy ? m_busySendColour : kSendBlue;
  // A radius of half the fixed size makes the circle: 48 / 2 gives 24px. HexArgb keeps the
  // colour's alpha in the style sheet.
  m_send->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; }")
                            .arg(colour.name(QColor::HexArgb))
                            .arg(kSendSize / 2));
}
