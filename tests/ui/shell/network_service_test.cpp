// The connectivity watcher: its flag, its blocking dialog while offline, and
// what happens when the links come back.
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "api/api_client.h"
#include "config/app_config.h"
#include "look/root_appearance.h"
#include "network/network_service.h"
#include "shell/no_connection_dialog.h"
#include "shell/no_connection_presenter.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/failure.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;
using Kind = platform::ConnectionKind;

namespace {

// The two spaces after the colon belong to the text; the log lines are compared in full.
const QString kOnline = QStringLiteral("📡 Network Status:  ONLINE");
const QString kOffline = QStringLiteral("📡 Network Status:  OFFLINE");

// The base fixture supplies the navigator, the fake connectivity and the backend, so its SetUp
// must run before the navigator is touched here and its TearDown comes last.
class NetworkServiceTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    navigator->resize(1024, 700);
    navigator->show();
  }
  void TearDown() override {
    // The appearance is shared by the whole process and one test turns it dark, so it is put back
    // to light for whichever test follows.
    RootAppearance::instance().apply(false, 1.0);
    // A closed dialog hands its result over in a later step; let it, so its
    // waiting coroutine ends.
    QCoreApplication::processEvents();
    ClientTest::TearDown();
  }

  NetworkService& network() { return *NetworkService::to(); }
  QWidget* notice() { return SnackBarMessenger::of(navigator)->current(); }
  // Checks for null first, then recognises the notice by the object name of a child, so another
  // snack bar does not count.
  bool noticeIsConnectionRestored() {
    return notice() && notice()->findChild<QWidget*>(QStringLiteral("connectionRestored"));
  }
  // A failed ASSERT leaves just this helper, not the test that called it, and needs a function
  // returning void.
  void goOffline() {
    fakes.connectivity->report({Kind::None});
    ASSERT_FALSE(network().isConnected());
  }

  ManualClock clock;
  LogCapture log;  // from before the fixture starts the watcher
};

}  // namespace

TEST_F(NetworkServiceTest, StartsOnlineWithOneLineAndNoDialog) {
  // The log holds other lines as well, so it is filtered by the symbol of the status lines.
  // Exactly one may remain: starting up must not report twice.
  EXPECT_EQ(log.lines().filter(QStringLiteral("📡")), QStringList{kOnline});
  EXPECT_TRUE(network().isConnected());
  EXPECT_FALSE(navigator->isDialogOnTop());
}

TEST_F(NetworkServiceTest, OnlyMobileWifiEthernetAndVpnCountAsOnline) {
  struct Case {
    platform::ConnectionKinds kinds;
    bool online;
  };
  // The service starts online and the first six rows alternate, so each of them has to change the
  // flag. The last row shows that one counting link is enough, even with Bluetooth listed before
  // it.
  const Case cases[] = {
      {{Kind::Bluetooth}, false},
      {{Kind::Mobile}, true},
      {{Kind::Other}, false},
      {{Kind::Ethernet}, true},
      {{Kind::None}, false},
      {{Kind::Vpn}, true},
      {{Kind::Bluetooth, Kind::Wifi}, true},
  };
  for (const Case& c : cases) {
    fakes.connectivity->report(c.kinds);
    EXPECT_EQ(network().isConnected(), c.online) << c.kinds.size() << " kinds, first " << int(c.kinds.first());
    EXPECT_EQ(log.lines().last(), c.online ? kOnline : kOffline);
  }
}

TEST_F(NetworkServiceTest, OfflineCoversThePageAndRefusesRequestsAtOnce) {
  goOffline();
  NoConnectionDialog* dialog = NoConnectionPresenter::instance()->dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(navigator->hasWindowDialog());
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/home")}) << "the window's dialog, not the page's";
  EXPECT_EQ(dialog->parentWidget()->geometry(), navigator->rect()) << "the barrier covers the whole page";
  // The dialog keeps 24 pixels free on both sides: in a navigator 1024 wide it is 1024 - 48 = 976
  // wide.
  EXPECT_EQ(dialog->geometry().left(), 24);
  EXPECT_EQ(dialog->geometry().width(), navigator->width() - 48);

  // Requests made while the fixture started are dropped, so the final check sees just what this
  // call sent.
  backend().clearRequests();
  try {
    // The refusal arrives as an exception that awaitTask() passes on. Without it FAIL() is
    // reached, so a call that succeeds cannot slip through.
    awaitTask(ApiClient::callApi(QStringLiteral("GET"), config::backendBaseUrl() + QStringLiteral("/api/user/profile"),
                                 true));
    FAIL() << "a request went out while offline";
  } catch (const MessageException& error) {
    EXPECT_EQ(error.message(), QStringLiteral("No internet connection"));
  }
  // The message alone could also follow a failed attempt; an empty list shows that the request did
  // not reach the backend.
  EXPECT_TRUE(sentTo(QStringLiteral("/api/user/profile")).empty());
}

TEST_F(NetworkServiceTest, NeitherTheBarrierNorEscapeClosesTheDialog) {
  goOffline();
  NoConnectionDialog* dialog = NoConnectionPresenter::instance()->dialog();
  ASSERT_NE(dialog, nullptr);
  QWidget* barrier = dialog->parentWidget();
  // (3, 3) lies on the barrier, as the dialog starts at x = 24. Escape goes to both widgets, since
  // either could be the one that handles keys, and events are run afterwards so that a delayed
  // close would show up.
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::keyClick(barrier, Qt::Key_Escape);
  QTest::keyClick(dialog, Qt::Key_Escape);
  QCoreApplication::processEvents();
  EXPECT_EQ(NoConnectionPresenter::instance()->dialog(), dialog);
  EXPECT_TRUE(navigator->isShown(dialog));
}

TEST_F(NetworkServiceTest, BackOnlineClosesTheDialogAndShowsTheNoticeForThreeSeconds) {
  goOffline();
  NoConnectionDialog* dialog = NoConnectionPresenter::instance()->dialog();
  fakes.connectivity->report({Kind::Wifi});
  EXPECT_TRUE(network().isConnected());
  EXPECT_FALSE(navigator->isShown(dialog));
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/home")});
  ASSERT_TRUE(noticeIsConnectionRestored());
  // Labels without text, such as ones that hold a picture, are skipped, so the list is the title
  // followed by the line beneath it.
  const QStringList texts = [&] {
    QStringList found;
    for (const QLabel* label : notice()->findChildren<QLabel*>())
      if (!label->text().isEmpty()) found.append(label->text());
    return found;
  }();
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Connection Restored"), QStringLiteral("You are back online")}));
  // 2999 ms and then 1 ms more pin the end to exactly 3000 ms: the notice must survive the first
  // step and not the second.
  clock.advance(2999ms);
  EXPECT_TRUE(noticeIsConnectionRestored());
  clock.advance(1ms);
  EXPECT_EQ(notice(), nullptr);
}

TEST_F(NetworkServiceTest, TheDialogStaysThroughEveryChangeOfPagesUntilALinkIsBack) {
  goOffline();
  NoConnectionDialog* dialog = NoConnectionPresenter::instance()->dialog();
  // The stack goes from "/home" to "/login", gains "/otp" and loses it again, while the dialog
  // must stay the same object and remain on top.
  navigator->replaceAll(QStringLiteral("/login"));
  navigator->pushNamed(QStringLiteral("/otp"));
  navigator->pop();
  EXPECT_EQ(NoConnectionPresenter::instance()->dialog(), dialog);
  EXPECT_EQ(navigator->childAt(QPoint(2, 2)), dialog->parentWidget()) << "its barrier still covers the page";

  fakes.connectivity->report({Kind::Wifi});
  EXPECT_FALSE(navigator->isShown(dialog));
  EXPECT_EQ(navigator->routeNames(), QStringList{QStringLiteral("/login")});
  EXPECT_TRUE(noticeIsConnectionRestored());
  // Lets the notice run out, so none is left when the fixture is taken down.
  clock.advance(3s);
}

TEST_F(NetworkServiceTest, AUsersOwnDialogOpenDuringTheOutageStaysOpen) {
  auto* confirmation = new CustomActionDialog(QStringLiteral("Delete chat?"), QStringLiteral("It goes for good."),
                                              QStringLiteral("Delete"), {});
  // The user's dialog is opened before the link goes, which is the order that matters: the
  // presenter finds a dialog already there and adds none.
  navigator->openDialog(confirmation, {});
  goOffline();
  EXPECT_EQ(NoConnectionPresenter::instance()->dialog(), nullptr) << "no second dialog over the user's";
  fakes.connectivity->report({Kind::Ethernet});
  EXPECT_TRUE(network().isConnected());
  EXPECT_TRUE(navigator->isShown(confirmation));
  EXPECT_EQ(notice(), nullptr) << "nothing was restored that the user saw lost";
}

TEST_F(NetworkServiceTest, RetryKeepsTheDialogWhileOfflineAndClosesItOnceALinkIsBack) {
  goOffline();
  NoConnectionDialog* dialog = NoConnectionPresenter::instance()->dialog();
  // Checks made before the click count too, so the test compares with the number so far and not
  // with one.
  const int checks = fakes.connectivity->checks;
  dialog->retryButton()->click();
  // The click starts a check that ends later, so the counter is waited for before the log and the
  // dialog are looked at.
  ASSERT_TRUE(waitUntil([&] { return fakes.connectivity->checks == checks + 1; }));
  EXPECT_EQ(log.lines().last(), kOffline);
  EXPECT_EQ(NoConnectionPresenter::instance()->dialog(), dialog);
  EXPECT_EQ(notice(), nullptr);

  fakes.connectivity->kinds = {Kind::Wifi};  // up again, but not reported
  // With no report sent, the flag can change only through the check this click starts.
  dialog->retryButton()->click();
  ASSERT_TRUE(waitUntil([&] { return network().isConnected(); }));
  EXPECT_FALSE(navigator->isShown(dialog));
  EXPECT_TRUE(noticeIsConnectionRestored());
}

TEST_F(NetworkServiceTest, ChangingLinksWithoutAGapShowsNothing) {
  // The fixture is already online, so this report goes from online to online. It still writes a
  // status line, but with no outage there is nothing to cover or to announce.
  fakes.connectivity->report({Kind::Ethernet});
  EXPECT_EQ(log.lines().last(), kOnline);
  EXPECT_FALSE(navigator->isDialogOnTop());
  EXPECT_EQ(notice(), nullptr);
}

TEST_F(NetworkServiceTest, AWatcherErrorCountsAsOffline) {
  fakes.connectivity->fail(QStringLiteral("the link monitor stopped"));
  // The error line is the last one, so no separate OFFLINE line follows it. The space at its start
  // is part of the text.
  EXPECT_EQ(log.lines().last(), QStringLiteral(" Connectivity error: the link monitor stopped"));
  EXPECT_FALSE(network().isConnected());
  EXPECT_NE(NoConnectionPresenter::instance()->dialog(), nullptr);
}

TEST_F(NetworkServiceTest, TheDialogWearsTheThemeItWasBuiltIn) {
  // The theme is set before the link goes because the dialog takes it over when it is built.
  RootAppearance::instance().apply(true, 1.0);
  goOffline();
  ASSERT_NE(NoConnectionPresenter::instance()->dialog(), nullptr);
  EXPECT_TRUE(NoConnectionPresenter::instance()->dialog()->isDark());
  // Coming back online closes the dark dialog, so the next outage has to build a new one, which
  // then picks up the light theme set in between.
  fakes.connectivity->report({Kind::Wifi});
  RootAppearance::instance().apply(false, 1.0);
  goOffline();
  EXPECT_FALSE(NoConnectionPresenter::instance()->dialog()->isDark());
}
