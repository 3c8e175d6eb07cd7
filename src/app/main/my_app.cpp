#include "main/my_app.h"

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "main/route_table.h"
#include "navigation/navigator.h"
#include "shell/no_connection_presenter.h"
#include "shell/session_end_route.h"
#include "splash/splash_screen.h"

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

  returnToLoginOnSessionEnd(*m_navigator);
  if (NoConnectionPresenter* presenter = NoConnectionPresenter::instance()) presenter->coverRootIfOffline(*m_navigator);
}

void MyApp::applyAppearance() { RootAppearance::instance().apply(m_themeManager.isDark(), m_themeManager.fontScale()); }

void MyApp::resizeEvent(QResizeEvent*) { m_navigator->setGeometry(rect()); }
