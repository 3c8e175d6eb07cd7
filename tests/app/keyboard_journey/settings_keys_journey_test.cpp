// The settings with the keyboard alone: another device's session ended from
// its card, the question answered with Enter, and the dark theme turned on
// through the Dark Mode switch's accessible action, as a screen reader does.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>
#include <QListView>

#include "home/chat_list_app_bar.h"
#include "keyboard_journey_fixture.h"
#include "look/root_appearance.h"
#include "settings/device_list_screen.h"
#include "settings/icon_row.h"
#include "settings/settings_question_dialog.h"
#include "settings/settings_screen.h"
#include "settings/theme_settings_screen.h"
#include "settings/toggle_switch.h"

namespace {

// Signs in, opens the settings from the chat list's menu, then follows two of its rows, Account
// and Chats. Each helper starts from the page the one before left on top, and gives nullptr or
// false as soon as Tab, the menu or a page fails it, so the test stops at the first broken step.
// The session ended is checked on the screen, in the fake backend and on the navigator's stack.
// Esc has to lead back to the same menu object, because the theme part goes on from it.
class SettingsKeys : public KeyboardJourney {
 protected:
  // The settings menu from the chat list's menu, once it has loaded.
  SettingsScreen* openSettings() {
    if (!tabTo(chatList()->appBar()->menuButton())) return nullptr;
    press(Qt::Key_Space);
    if (!chooseInMenu(QStringLiteral("Settings"))) return nullptr;
    auto* menu = pushed<SettingsScreen>();
    // Waiting here gives the loading time to end before openEntry() goes through the rows.
    if (menu) waitUntil([menu] { return !menu->isLoading(); });
    return menu;
  }
  // Tabs to the row titled `title` and presses Space on it.
  bool openEntry(SettingsScreen* menu, const QString& title) {
    // The first row whose title matches exactly decides: false means either that no row has the
    // title or that Tab did not reach it within tabTo()'s 60 presses.
    for (IconRow* item : menu->items())
      if (item->titleLabel()->text() == title) {
        if (!tabTo(item)) return false;
        press(Qt::Key_Space);
        return true;
      }
    return false;
  }
  // Return goes to whatever holds the focus, not to a button picked here, so the dialog has to
  // take the focus itself. True only once the dialog is no longer shown.
  bool answered() {
    auto* question = awaitDialog<SettingsQuestionDialog>(appNavigator());
    if (!question) return false;
    press(Qt::Key_Return);
    return waitUntil([&] { return !shownDialog<SettingsQuestionDialog>(appNavigator()); });
  }
};

}  // namespace

TEST_F(SettingsKeys, AnotherDeviceIsLoggedOutAndTheDarkThemeTurnedOnByKeys) {
  ASSERT_NO_FATAL_FAILURE(signInByKeys({420, 860}));
  SettingsScreen* menu = openSettings();
  ASSERT_NE(menu, nullptr) << "the menu's \"Settings\" opened nothing";

  // --- one other device, from its card
  ASSERT_TRUE(openEntry(menu, QStringLiteral("Account")));
  auto* devices = pushed<DeviceListScreen>();
  ASSERT_NE(devices, nullptr);
  ASSERT_TRUE(waitUntil([devices] { return !devices->isLoading(); }));
  const qsizetype before = devices->devices().size();
  // One entry may be this device, so a second is needed to have another one to end.
  ASSERT_GE(before, 2);
  // Finds the first device that is not this one: with the current device at row 0, row ends at 1.
  // If every entry were current, row would equal before, and the check below stops the test ahead
  // of an out-of-range at().
  int row = 0;
  while (row < before && devices->devices().at(row).isCurrentDevice) ++row;
  ASSERT_LT(row, before);
  // Id and name are copied now, since the entry leaves the list once its session has ended.
  const QString ended = devices->devices().at(row).sessionId;
  const QString endedName = devices->devices().at(row).deviceName;
  ASSERT_TRUE(state().sessions.find(ended)->active);
  QListView* cards = devices->listView();
  ASSERT_TRUE(tabTo(cards));
  // Matches by row number, which holds while the view shows the devices in the order of devices();
  // the name in the question's title confirms the right card was entered.
  ASSERT_TRUE(arrowTo(cards, [&](const QModelIndex& index) { return index.row() == row; }));
  press(Qt::Key_Return);
  auto* question = awaitDialog<SettingsQuestionDialog>(appNavigator());
  ASSERT_NE(question, nullptr) << "Enter on the card asked nothing";
  EXPECT_EQ(question->title()->text(), QStringLiteral("Logout from ") + endedName);
  ASSERT_TRUE(answered());
  ASSERT_TRUE(waitUntil([&] { return devices->devices().size() == before - 1; }));
  EXPECT_FALSE(state().sessions.find(ended)->active);
  EXPECT_EQ(appNavigator()->topPage(), devices) << "ending another device's session keeps this one";
  press(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return appNavigator()->topPage() == menu; })) << "Esc did not close the devices";

  // --- the dark theme, through the switch's accessible action
  ASSERT_TRUE(openEntry(menu, QStringLiteral("Chats")));
  auto* appearance = pushed<ThemeSettingsScreen>();
  ASSERT_NE(appearance, nullptr);
  // The start must be light, or the waits for dark below would pass without the switch doing
  // anything.
  ASSERT_FALSE(ThemeManager::instance().isDark());
  // Qt keeps the interface it returns, so the test does not delete it.
  QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(appearance->themeSwitch());
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Dark Mode"));
  QAccessibleActionInterface* actions = reader->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  actions->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().isDark(); })) << "the switch moved but not the theme";
  // The change has to arrive in four places: the theme manager, the application's look, the stored
  // preference and the switch itself.
  EXPECT_TRUE(waitUntil([] { return RootAppearance::instance().isDark(); }));
  EXPECT_EQ(stored("app_theme"), QStringLiteral("dark"));
  EXPECT_TRUE(appearance->themeSwitch()->isChecked());
}
