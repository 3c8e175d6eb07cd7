/*
 * Builds the page shown when start-up fails, and a small navigator to carry it. The constructor
 * sets its own fonts and colours, bounds the error text before showing it and ties the button to
 * the caller's retry function. The static root() pushes such a page as the first route of a new
 * navigator and publishes that navigator before returning it to the caller, who still has to place
 * it in a window.
 */
#include "shell/startup_failure_screen.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "navigation/navigator.h"
#include "services/firebase_messaging_handler.h"
#include "widgets/plain_label.h"
#include "widgets/shown_text.h"

namespace {

const QColor kErrorRed = QColor::fromRgba(0xFFF44336);

// Starts from the platform's general font, not the application's, which may already have been
// changed when start-up fails.
QFont defaultFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

}  // namespace

StartupFailureScreen::StartupFailureScreen(const QString& error, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent),
      m_detail(new PlainLabel(shown_text::bounded(QStringLiteral("Error: ") + error))),
      m_retry(new QPushButton) {
  setObjectName(QStringLiteral("startupFailureScreen"));
  // A plain QWidget subclass does not draw a style sheet's background without this attribute, so
  // the white would be missing.
  setAttribute(Qt::WA_StyledBackground);
  // Every colour is set here, so whatever the application installed before
  // it failed does not show through.
  setStyleSheet(
      QStringLiteral("#startupFailureScreen { background-color: white; }\n"
                     "QLabel#title { color: #F44336; background: transparent; }\n"
                     "QLabel#detail { color: #616161; background: transparent; }\n"
                     "QPushButton#retry { background-color: #F7F2FA; color: #6750A4; border: none; border-radius: 20px;"
                     " padding: 0px 24px; min-height: 40px; }\n"
                     "QPushButton#retry:hover { background-color: #EFE8F5; }\n"
                     "QPushButton#retry:pressed { background-color: #E6DDEE; }"));

  auto* icon = new PlainLabel;
  icon->setFixedSize(64, 64);
  icon->setPixmap(AppIcon::icon(QStringLiteral("error_outline"), kErrorRed, 64).pixmap(64, 64));

  auto* title = new PlainLabel(QStringLiteral("App Initialization Failed"));
  title->setObjectName(QStringLiteral("title"));
  title->setAlignment(Qt::AlignCenter);
  title->setFont(defaultFont(18, QFont::Bold));

  m_detail->setObjectName(QStringLiteral("detail"));
  m_detail->setAlignment(Qt::AlignCenter);
  m_detail->setWordWrap(true);
  m_detail->setFont(defaultFont(14));

  m_retry->setObjectName(QStringLiteral("retry"));
  m_retry->setText(QStringLiteral("Retry"));
  m_retry->setFont(defaultFont(14, QFont::Medium));
  m_retry->setCursor(Qt::PointingHandCursor);
  // The function is moved into the connection and lives as long as the page. Calling an empty
  // std::function would throw, hence the check: without a retry function the button does nothing.
  connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
    if (onRetry) onRetry();
  });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(0);
  // This stretch and the equal one at the end share the spare height, which centres the content
  // vertically.
  column->addStretch(1);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addSpacing(20);
  column->addWidget(title);
  column->addSpacing(10);
  column->addWidget(m_detail);
  column->addSpacing(20);
  column->addWidget(m_retry, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

Navigator* StartupFailureScreen::root(const QString& error, std::function<void()> onRetry) {
  // Has no parent yet: the caller must give it one or delete it.
  auto* navigator = new Navigator;
  navigator->push(new StartupFailureScreen(error, std::move(onRetry)), QStringLiteral("/"));
  FirebaseMessagingHandler::navigatorKey = navigator;
  return navigator;
}
