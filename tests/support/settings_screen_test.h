#pragma once

#include <optional>

#include <QColor>
#include <QString>

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "screens/auth/sign_in_steps.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/shown_notice.h"
#include "widgets/snack_bar.h"

// What the settings screens' tests share: the light theme at the start and
// the end of every case, taps, the dialog and the notice on screen.
class SettingsScreenTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
  }
  void TearDown() override {
    finishRequestsUnderWay();
    useTheme(false);
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }
  template <typename Dialog>
  Dialog* shownDialog() const {
    return sign_in_steps::shownDialog<Dialog>(navigator);
  }

  // The notice on screen: its text and colour, or none.
  std::optional<Notice> shownNotice() const {
    const SnackBarNotice* shown = sign_in_steps::shownNotice(navigator);
    if (!shown) return std::nullopt;
    return Notice{shown->message, shown->background};
  }
  // The text of the notice on screen, "" when none.
  QString notice() const { return sign_in_steps::notice(navigator); }
  // The colour of the notice on screen, invalid when none.
  QColor noticeColourShown() const {
    const std::optional<Notice> shown = shownNotice();
    return shown ? shown->colour : QColor();
  }
  // Lets the notice on screen go, so the next one shows.
  void dismissNotice() { SnackBarMessenger::of(navigator)->removeCurrent(); }
};
