/*
 * Checks how a widget finds the navigator that holds it, and how a page learns whether it is still
 * on the stack, replaces itself and shows notices. The fixture puts a TestPage above "/splash" and
 * calls its helpers directly, then reads the outcome from the navigator's route names and from the
 * snack bar messenger of that navigator. Time is moved by a manual clock, so a notice runs out
 * when a test says so. One test stands apart and nests one navigator in another to check the
 * lookup.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QLabel>
#include <QPointer>

#include "navigation/navigator.h"
#include "navigation/page.h"
#include "support/manual_clock.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

using namespace std::chrono_literals;

namespace {

// A page whose protected helpers the tests call directly.
class TestPage : public Page {
 public:
  using Page::replaceWith;
  using Page::showNotice;
};

// Members are destroyed in reverse order, so the clock outlives the navigator and the notices
// shown in it. The page is held by a QPointer because it may be deleted once popped, and the
// pointer then turns null.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    navigator.resize(400, 300);
    for (const char* name : {"/splash", "/login", "/home"})
      navigator.addRoute(QString::fromLatin1(name),
                         [name](const QVariantMap&) { return new QLabel(QString::fromLatin1(name)); });
    navigator.show();
    navigator.pushNamed(QStringLiteral("/splash"));
    navigator.push(page, QStringLiteral("/page"));
  }

  // Gives null both when nothing is shown and when the current widget is not a SnackBarView. The
  // result points to data reached through the view, so fetch it again after the notice has changed
  // or run out.
  const SnackBarNotice* shownNotice() {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(&navigator)->current());
    return shown ? &shown->notice() : nullptr;
  }

  ManualClock clock;
  Navigator navigator;
  QPointer<TestPage> page = new TestPage;
};

}  // namespace

TEST(NavigatorOfTest, FindsTheNavigatorWhoseStackHoldsTheWidgetElseTheApplications) {
  // The inner navigator is made first, so the outer one is the application's.
  auto* inner = new Navigator;
  Navigator outer;
  outer.resize(400, 300);
  outer.show();
  // The fallback rows below rest on this: a widget held by no navigator is expected to get the
  // application's one.
  ASSERT_EQ(Navigator::instance(), &outer);
  auto* outerPage = new QWidget;
  auto* inOuterPage = new QLabel(outerPage);
  outer.push(outerPage, QStringLiteral("/outer"));
  outer.push(inner, QStringLiteral("/nested"));
  auto* nestedPage = new QWidget;
  auto* inNestedPage = new QLabel(nestedPage);
  inner->push(nestedPage, QStringLiteral("/inner"));
  auto* dialogContent = new QLabel(QStringLiteral("dialog"));
  auto* inDialog = new QLabel(dialogContent);
  inner->openDialog(dialogContent, {});
  QWidget loose;
  auto* inLoose = new QLabel(&loose);

  // A nested navigator counts as a page of the one that holds it, so asking for it gives `outer`,
  // while what lies in its own stack gives `inner`. The rows that expect `inner` cannot be met by
  // the fallback, which would give `outer`.
  const struct {
    const char* what;
    const QWidget* widget;
    const Navigator* expected;
  } cases[] = {
      {"a page", outerPage, &outer},
      {"a widget inside a page", inOuterPage, &outer},
      {"the nested navigator itself", inner, &outer},
      {"a page of the nested navigator", nestedPage, inner},
      {"a widget inside a nested page", inNestedPage, inner},
      {"a dialog's content", dialogContent, inner},
      {"a widget inside a dialog's content", inDialog, inner},
      {"a widget outside any navigator", &loose, &outer},
      {"a widget inside one outside any navigator", inLoose, &outer},
      {"no widget", nullptr, &outer},
  };
  for (const auto& row : cases) EXPECT_EQ(Navigator::of(row.widget), row.expected) << row.what;
}

TEST_F(PageTest, IsStillShownWhileOnTheStackEvenWhenCovered) {
  EXPECT_EQ(page->navigator(), &navigator);
  EXPECT_TRUE(page->isStillShown());
  navigator.pushNamed(QStringLiteral("/home"));
  EXPECT_TRUE(page->isStillShown()) << "covered by another page, still on the stack";
  navigator.pop();
  navigator.pop();
  // Two pops take off "/home" and then the page. It may be deleted by now or still be waiting for
  // that, so the null check comes first.
  EXPECT_TRUE(!page || !page->isStillShown());
}

TEST_F(PageTest, ReplaceWithClosesWhatWasOpenedAboveThePageFirst) {
  navigator.openDialog(new QLabel(QStringLiteral("dialog")), {});
  navigator.pushNamed(QStringLiteral("/home"));
  navigator.openDialog(new QLabel(QStringLiteral("dialog")), {});
  ASSERT_TRUE(navigator.isDialogOnTop());
  // The stack is now "/splash", "/page", dialog, "/home", dialog. The three entries above the page
  // must go before it is replaced, or "/login" would take the place of the wrong one.
  page->replaceWith(QStringLiteral("/login"));
  EXPECT_EQ(navigator.routeNames(), (QStringList{"/splash", "/login"}));
  EXPECT_FALSE(navigator.isDialogOnTop());
}

TEST_F(PageTest, APageNoLongerShownNeitherReplacesItselfNorShowsNotices) {
  auto* closed = new TestPage;
  navigator.push(closed, QStringLiteral("/closed"));
  // Taken off the stack but not yet destroyed, as a page is while it moves out.
  closed->setParent(nullptr);
  navigator.remove(closed);
  // Without a parent the page has no Qt owner, so the test holds it and it stays usable for the
  // calls below.
  std::unique_ptr<TestPage> owner(closed);
  ASSERT_FALSE(closed->isStillShown());
  // The page is still a live object, so both helpers must notice for themselves that it has left
  // the stack. Otherwise "/page", which is now on top, could be replaced in its stead.
  closed->replaceWith(QStringLiteral("/login"));
  closed->showNotice(QStringLiteral("dropped"), NoticeKind::Failure);
  EXPECT_EQ(navigator.routeNames(), (QStringList{"/splash", "/page"}));
  EXPECT_EQ(shownNotice(), nullptr);
}

TEST_F(PageTest, ShowNoticeShowsANoticeOfTheKindWithTheGivenDurationAndMargins) {
  page->showNotice(QStringLiteral("Saved"), NoticeKind::Success, 2s, QMargins(16, 0, 16, 80));
  const SnackBarNotice* shown = shownNotice();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->message, QStringLiteral("Saved"));
  EXPECT_EQ(shown->background, noticeColour(NoticeKind::Success));
  EXPECT_EQ(shown->duration, 2s);
  EXPECT_EQ(shown->margins, QMargins(16, 0, 16, 80));
  // Exactly the given two seconds ends the notice. From here `shown` must not be read until it is
  // fetched again.
  clock.advance(2s);
  EXPECT_EQ(shownNotice(), nullptr);

  // Duration and margins are left out here, so the standard values of Page are what gets checked.
  page->showNotice(QStringLiteral("Plain"), NoticeKind::Warning);
  shown = shownNotice();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->background, noticeColour(NoticeKind::Warning));
  EXPECT_EQ(shown->duration, Page::kStandardNoticeDuration);
  EXPECT_EQ(shown->margins, Page::kStandardNoticeMargins);
}
