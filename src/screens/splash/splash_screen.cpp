#include "splash/splash_screen.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

#include "api/token_manager.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "navigation/navigator.h"
#include "platform/permissions.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

constexpr int kLogoEdge = 120;
const QColor kSplashBlue(0x21, 0x96, 0xF3);

const QString kHome = QStringLiteral("/home");
const QString kLogin = QStringLiteral("/login");

// The logo at its display size, read once (and kept, never destroyed after
// the application object). It ships at the sizes it is drawn at, one and two
// pixels a point, so start-up neither decodes the large one nor scales it; a
// ratio between or above those is drawn from the nearest one larger. It is
// read as the PNG it is: guessing the format from the content would first
// load every image plugin, on the way to the first frame.
QPixmap logo(qreal devicePixelRatio) {
  static auto* kept = new QPixmap;
  const int shipped = devicePixelRatio > 1 ? 2 * kLogoEdge : kLogoEdge;
  if (kept->isNull() || kept->width() != shipped) {
    QImageReader reader(QStringLiteral(":/assets/TaveloChatLogo_%1.png").arg(shipped), "png");
    reader.setAutoDetectImageFormat(false);
    *kept = QPixmap::fromImage(reader.read());
    kept->setDevicePixelRatio(qreal(shipped) / kLogoEdge);
  }
  return *kept;
}

// A palette rather than a style sheet: a sheet on one widget makes Qt build a
// style for it and every child, on the way to the first frame.
void paintBlue(QWidget* page) {
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, kSplashBlue);
  page->setPalette(palette);
  page->setAutoFillBackground(true);
}

QLabel* text(const QString& content, double size, int weight, const QColor& color) {
  auto* label = new PlainLabel(content);
  label->setAlignment(Qt::AlignCenter);
  AppTextStyles::follow(label, [=](const QWidget*) { return AppTextStyles::text(size, weight, color); });
  return label;
}

}  // namespace

SplashScreen::SplashScreen(QWidget* parent) : Page(parent), m_tokenManager(TokenManager::instance()) {
  setObjectName(QStringLiteral("splashScreen"));
  paintBlue(this);
  startDetached(handleStartup(), QStringLiteral("the start-up decision"));
  startDetached(requestAllPermissions(), QStringLiteral("the permission request"));
}

void SplashScreen::showEvent(QShowEvent* event) {
  if (!m_built) {
    build();
    // Qt has shown the page's children already; these came after.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
  }
  Page::showEvent(event);
}

// Built when first shown: the splash beneath the initial route stays hidden
// unless the one above it goes, and start-up pays for one page of content.
void SplashScreen::build() {
  m_built = true;
  const QColor faded = AppTheme::withOpacity(Qt::white, 0.7);

  auto* logoView = new PlainLabel;
  logoView->setFixedSize(kLogoEdge, kLogoEdge);
  logoView->setPixmap(logo(devicePixelRatioF()));

  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->addStretch(1);
  column->addWidget(logoView, 0, Qt::AlignHCenter);
  column->addSpacing(24);
  column->addWidget(text(QStringLiteral("Tavelo Chat"), 24, QFont::Bold, Qt::white));
  column->addSpacing(8);
  column->addWidget(text(QStringLiteral("Messaging App"), 13, QFont::Normal, faded));
  column->addSpacing(48);
  column->addWidget(new ProgressRing(Qt::white, 2), 0, Qt::AlignHCenter);
  column->addSpacing(16);
  column->addWidget(text(QStringLiteral("Tavelo Chat Loading Please Wait..."), 13, QFont::Normal, faded));
  column->addStretch(1);
}

QCoro::Task<> SplashScreen::handleStartup() {
  auto self = guarded(this);
  QPointer<Navigator> stack;
  try {
    co_await Clock::current().sleep(startupDelay);
    if (!self.shown()) co_return;
    stack = self->navigator();
    if (stack->currentRouteName() == QStringLiteral("/privacy-policy")) {
      logLine(QStringLiteral("🎯 SplashScreen: App is on public Privacy Policy route, bypassing login redirect"));
      co_return;
    }
    const bool signedIn = co_await self->m_tokenManager.autoRefreshTokenOnStartup();
    if (!stack || !self.shown()) co_return;
    if (signedIn) {
      if (stack->currentRouteName() == kHome) {
        logLine(QStringLiteral("🎯 SplashScreen: App is already at /home, skipping redundant navigation"));
      } else {
        logLine(QStringLiteral("🎯 SplashScreen: Navigating to /home"));
        stack->replaceAll(kHome);
      }
    } else {
      logLine(QStringLiteral("❌ Navigate LOGIN"));
      if (stack->currentRouteName() != kLogin) stack->replaceAll(kLogin);
    }
  } catch (...) {
    logLine(QStringLiteral("❌ Splash error: ") + currentFailureText());
    // C++ exceptions carry no trace of where they were raised.
    logLine(QStringLiteral("Stack trace: not available"));
    if (stack) stack->replaceAll(kLogin);
  }
}

QCoro::Task<> SplashScreen::requestAllPermissions() {
  using platform::Permission;
  auto* permissions = ServiceRegistry::instance().find<platform::Permissions>();
  if (!permissions) co_return;
  const QList<Permission> wanted{Permission::Camera, Permission::Storage, Permission::Photos, Permission::Notification,
                                 Permission::Location};
  try {
    // The answers change nothing: the decision never depends on them.
    co_await permissions->request(wanted);
  } catch (...) {
    // A refused request changes nothing either.
  }
}
