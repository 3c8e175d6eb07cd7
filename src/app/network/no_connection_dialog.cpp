/*
 * Builds the offline card and the short notice shown once the links return. The card does no
 * checking itself: its button only emits retryRequested, and whoever opened the card acts on it.
 */
#include "network/no_connection_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "support/clock.h"

using namespace std::chrono_literals;

NoConnectionDialog::NoConnectionDialog(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("noConnectionDialog"));
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  // Lightness runs from 0 to 255, so the lower half counts as dark. It is read once, when the card
  // is built.
  const bool dark = palette().color(QPalette::Window).lightness() < 128;
  setStyleSheet(QStringLiteral("#noConnectionDialog { background: %1; border-radius: 20px; }")
                    .arg(dark ? QStringLiteral("#1E1E1E") : QStringLiteral("white")));
  setMinimumWidth(320);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  // With no default spacing, the gaps added below are exactly 12 and 24 pixels.
  layout->setSpacing(0);

  auto* title = new QLabel(QStringLiteral("No Internet Connection"), this);
  title->setObjectName(QStringLiteral("title"));
  title->setAlignment(Qt::AlignCenter);
  QFont titleFont = title->font();
  titleFont.setPixelSize(18);
  titleFont.setBold(true);
  title->setFont(titleFont);

  auto* text = new QLabel(QStringLiteral("Please check your network connection.\nWaiting to reconnect..."), this);
  text->setAlignment(Qt::AlignCenter);
  QFont textFont = text->font();
  textFont.setPixelSize(13);
  text->setFont(textFont);

  auto* retry = new QPushButton(QStringLiteral("Retry"), this);
  retry->setObjectName(QStringLiteral("retry"));
  connect(retry, &QPushButton::clicked, this, &NoConnectionDialog::retryRequested);

  layout->addWidget(title);
  layout->addSpacing(12);
  layout->addWidget(text);
  layout->addSpacing(24);
  layout->addWidget(retry);
}

void NoConnectionDialog::showConnectionRestored(Navigator* navigator) {
  auto* notice = new QLabel(QStringLiteral("Connection Restored\nYou are back online"), navigator);
  notice->setObjectName(QStringLiteral("connectionRestored"));
  notice->setStyleSheet(QStringLiteral("background: #34B7F1; color: white; padding: 12px; border-radius: 8px;"));
  // The position depends on the notice's height, so it must be sized first. A 600 pixel navigator
  // and a 50 pixel notice give y = 600 - 50 - 16 = 534.
  notice->adjustSize();
  notice->move(16, navigator->height() - notice->height() - 16);
  notice->show();
  notice->raise();
  // The notice is the navigator's child and may be destroyed with it before the 3 seconds are
  // over.
  QPointer<QLabel> guard(notice);
  Clock::current().callAfter(3s, [guard] {
    if (guard) guard->deleteLater();
  });
}
