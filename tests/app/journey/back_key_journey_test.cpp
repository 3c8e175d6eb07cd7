// Esc is the desktop's back through the real route table: it closes each
// settings page in turn and the settings menu, and never the home page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "home/chat_list_app_bar.h"
#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "journey_fixture.h"
#include "settings/icon_row.h"
#include "settings/settings_screen.h"

namespace {

class BackKeyJourney : public SignInJourney {
 protected:
  // Esc as a person presses it: to whatever has the keyboard. The offscreen
  // platform leaves no window active once another (a menu) has come and gone.
  void pressEsc() {
    QWidget* window = appNavigator()->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "the keyboard is nowhere";
    QTest::keyClick(focused, Qt::Key_Escape);
  }
  bool on(const QString& route) {
    return waitUntil([&] { return appNavigator()->currentRouteName() == route; });
  }
};

}  // namespace

TEST_F(BackKeyJourney, EscClosesEachSettingsPageThenTheMenuButNeverTheHomePage) {
  signInAs(kNumber);
  auto* home = shown<ResponsiveChatLayout>();
  ASSERT_NE(home, nullptr);
  sign_in_steps::tap(home->chatList()->appBar()->menuButton());
  ASSERT_TRUE(waitUntil([home] { return home->chatList()->menu() != nullptr; }));
  for (QAction* action : home->chatList()->menu()->actions())
    if (action->text() == QLatin1String("Settings")) action->trigger();
  home->chatList()->menu()->close();
  auto* menu = shown<SettingsScreen>();
  ASSERT_NE(menu, nullptr);
  waitUntil([menu] { return !menu->isLoading(); });

  for (const char* title : {"Account", "Chats", "Privacy Policy", "Verification", "Delete Request"}) {
    SCOPED_TRACE(title);
    for (IconRow* item : menu->items())
      if (item->titleLabel()->text() == QLatin1String(title)) sign_in_steps::tap(item);
    ASSERT_NE(appNavigator()->currentRouteName(), QStringLiteral("/setting"));
    pressEsc();
    ASSERT_TRUE(on(QStringLiteral("/setting")));
  }
  pressEsc();
  ASSERT_TRUE(on(QStringLiteral("/home")));
  pressEsc();
  QCoreApplication::processEvents();
  EXPECT_EQ(appRoutes(), QStringList{QStringLiteral("/home")}) << "the home page stays";
  EXPECT_TRUE(appNavigator()->window()->isVisible());
}
