#include "main/my_app.h"

#include "constant/theme_manager.h"
#include "main/route_table.h"
#include "navigation/navigator.h"
#include "network/network_service.h"
#include "screen/splash/splash_screen.h"
#include "widgets/root_appearance.h"

MyApp::MyApp(ThemeManager& themeManager, QWidget* parent)
    : QWidget(parent), m_themeManager(themeManager), m_navigator(new Navigator(this)) {
  applyAppearance();
  connect(&m_themeManager, &ThemeManager::changed, this, &MyApp::applyAppearance);

  m_navigator->setTransitionDuration(kTransitionDuration);
  addRoutes(*m_navigator);
  // The home page lies beneath the initial route; both are the splash screen,
  // and whichever decides second finds there is nothing left to do.
  m_navigator->push(new SplashScreen, QStringLiteral("/"));
  m_navigator->pushNamed(QStringLiteral("/splash"));

  if (NetworkService* network = NetworkService::to()) network->coverRootIfOffline(*m_navigator);
}

void MyApp::applyAppearance() { RootAppearance::instance().apply(m_themeManager.isDark(), m_themeManager.fontScale()); }

void MyApp::resizeEvent(QResizeEvent*) { m_navigator->setGeometry(rect()); }
