// Pictures of the home page at the widths where its looks change, light and
// dark, for a person to look at: the list, search hits, the empty state, the
// placeholder rows of a load, the menu, the new-chat and account-switch
// dialogs, and two panes with a chat open. A picture generator
// (scripts/screenshots.sh), not part of the suite.
#include "demo_files.h"
#include "home/chat_list_menu.h"
#include "home/new_chat_dialog.h"
#include "home/switch_account_dialog.h"
#include "home_fixture.h"
#include "support/async.h"
#include "support/screenshot.h"

namespace {

// One set of conditions for the whole gallery run. Entries that leave out fontScale get 1.0, which
// also keeps the scale suffix out of their names.
struct Look {
  int width;
  bool dark;
  double fontScale = 1.0;
};

class HomeGallery : public HomeTest, public ::testing::WithParamInterface<Look> {
 protected:
  // Builds names such as home_list_375_dark, or home_list_375_dark_x150 at a font scale of 1.5.
  // Width, theme and scale all have to be part of the name, or runs with different looks would
  // write the same picture.
  QString name(const char* what) const {
    return QStringLiteral("home_%1_%2_%3%4")
        .arg(QString::fromLatin1(what))
        .arg(GetParam().width)
        .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(GetParam().fontScale == 1.0 ? QString() : QStringLiteral("_x%1").arg(GetParam().fontScale * 100));
  }
  // Pending events are handled first so that the picture shows the state just reached. A picture
  // that fails is reported with its name and does not stop the ones after it.
  void shoot(QWidget* widget, const char* what) {
    QCoreApplication::processEvents();
    sign_in_steps::restPointer(navigator);
    EXPECT_TRUE(isAPicture(saveScreenshot(widget, name(what)))) << what;
  }
};

}  // namespace

// The states are reached one after another on the same page, so every step has to close what it
// opened before the next one taps the list.
TEST_P(HomeGallery, EveryStateOfTheHomePage) {
  useTheme(GetParam().dark);
  // The scale goes to the theme manager and to the root appearance, both before the page is
  // opened, so that the page is laid out with it from the start.
  if (GetParam().fontScale != 1.0) {
    awaitTask(ThemeManager::instance().setFontScale(GetParam().fontScale));
    RootAppearance::instance().apply(GetParam().dark, GetParam().fontScale);
  }
  chatWith(QStringLiteral("Aarav"), QStringLiteral("See you at the station tomorrow morning"), 5,
           QStringLiteral("9123456780"));
  // This id is kept for the two-pane step. The chats made next have the same name and the same
  // third argument, and tapping "Priya Test" is expected to open this first one.
  const QString priya = chatWith(QStringLiteral("Priya"), QStringLiteral("Sent the file"), 60 * 30);
  for (int i = 0; i < 3; ++i) chatWith(QStringLiteral("Priya"), QStringLiteral("x"), 60 * 30);
  chatWith(QStringLiteral("Rohan with a rather long name that will not fit"),
           QStringLiteral("A very long last message that does not fit on one line and ends in an ellipsis"),
           60 * 24 * 3);
  chatWith(QStringLiteral("Zoya"), QStringLiteral("Happy new year"), 60 * 24 * 30);
  fake::Application application;
  application.name = QStringLiteral("Mail");
  application.loginUrl = QStringLiteral("https://mail.example.com");
  application.logo = state().files.add(QStringLiteral("logos"), QStringLiteral("mail.png"), QStringLiteral("image/png"),
                                       fake::solidPng(64, 40, QColor(0xEA, 0x43, 0x35)));
  fake::SavedAccount account;
  account.userId = userId;
  // The application has to be stored first, because the saved account refers to the id that
  // storing returns.
  account.appId = state().credentials.addApplication(application).id;
  account.nickname = QStringLiteral("work");
  account.username = QStringLiteral("me");
  state().credentials.save(account);

  open({GetParam().width, 800});
  // The button is not there at once, so it is waited for. The account step further down taps it.
  ASSERT_TRUE(waitUntil([this] { return list()->switchAccountButton()->isVisible(); }));
  shoot(navigator, "list");

  tap(list()->appBar()->searchButton());
  list()->appBar()->searchField()->setText(QStringLiteral("a"));
  // The search waits on the fixture's clock, so moving that clock by 500 ms lets it run without a
  // real pause.
  clock.advance(500ms);
  ASSERT_TRUE(waitUntil([this] { return !list()->isSearching(); }));
  shoot(navigator, "search");
  tap(list()->appBar()->backButton());

  tap(list()->appBar()->menuButton());
  ASSERT_NE(list()->menu(), nullptr);
  shoot(list()->menu(), "menu");
  list()->menu()->close();
  // The argument is the total of loads ended so far, not a number of further ones. With one load
  // ended it is 2, which waits for the load that follows the closing of the menu.
  finishLoads(int(loads->count()) + 1);

  tap(list()->newChatButton());
  NewChatDialog* dialog = shownDialog<NewChatDialog>();
  ASSERT_NE(dialog, nullptr);
  // This is the number given to Aarav's chat above, so the lookup has somebody to find.
  QTest::keyClicks(dialog->numberField(), QStringLiteral("9123456780"));
  ASSERT_TRUE(waitUntil([&] { return !dialog->isSearching(); }));
  shoot(navigator, "new_chat");
  tap(dialog->cancelButton());
  finishLoads(int(loads->count()) + 1);

  tap(list()->switchAccountButton());
  ASSERT_NE(shownDialog<SwitchAccountDialog>(), nullptr);
  shoot(navigator, "switch_account");
  tap(shownDialog<SwitchAccountDialog>()->closeButton());
  finishLoads(int(loads->count()) + 1);

  // A load shows placeholder rows until its answer and 500 ms have passed.
  const int requests = chatRequests();
  // Both counts are read before the load starts. Read later, they could already include it, and
  // the waits below would look for one too many.
  const int ended = int(loads->count());
  // The load is started without being awaited, since awaiting it would take the placeholder rows
  // away before the picture.
  startDetached(list()->loadChats(), QStringLiteral("load under way"));
  ASSERT_TRUE(waitUntil([&] { return chatRequests() > requests; }));
  ASSERT_TRUE(list()->isLoading());
  shoot(navigator, "loading");
  finishLoads(ended + 1);

  // At the gallery's height of 800 this holds for widths from 900 up, so narrower runs have no
  // such picture.
  if (layout->isTwoPane()) {
    tapRow(QStringLiteral("Priya Test"));
    ASSERT_NE(layout->conversation(), nullptr);
    EXPECT_EQ(list()->listView()->selectedChat(), (ChatKey{ChatType::USER, priya}));
    shoot(navigator, "two_pane");
  }

  // The empty answer comes last because it would leave the earlier steps without rows to show.
  // Awaiting with the clock lets the 500 ms of the placeholder rows pass.
  answerChats({});
  awaitTaskWithClock(list()->loadChats());
  shoot(navigator, "empty");
}

// Most widths stand in pairs on both sides of a change: 599 and 600, 768 and 769, 1024 and 1025.
INSTANTIATE_TEST_SUITE_P(Widths, HomeGallery,
                         ::testing::Values(Look{349, false}, Look{349, true}, Look{375, false}, Look{375, true},
                                           Look{599, false}, Look{599, true}, Look{600, false}, Look{600, true},
                                           Look{768, false}, Look{768, true}, Look{769, false}, Look{769, true},
                                           Look{1024, false}, Look{1024, true}, Look{1025, false}, Look{1025, true},
                                           Look{1280, false}, Look{1280, true}, Look{1600, false}, Look{1600, true},
                                           Look{900, false}, Look{900, true}, Look{375, false, 1.5},
                                           Look{375, true, 1.5}, Look{900, false, 1.5}, Look{900, true, 1.5},
                                           Look{1600, false, 1.5}, Look{1600, true, 1.5}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, hence "_x150" and not "1.5".
                           return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light") +
                                  (info.param.fontScale == 1.0 ? "" : "_x150");
                         });
