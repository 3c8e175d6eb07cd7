// Pages moving in and out of the navigator: the movement of each kind, what
// it covers and reveals, that the stack itself changes at once, and pages or
// navigators that go away in the middle of it. The movement is held still and
// set to chosen moments, so no test waits for it.
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>

#include "navigation/navigator.h"
#include "support/await.h"
#include "support/screenshot.h"

using namespace std::chrono_literals;

namespace {

// In milliseconds. Tests set the movement to moments such as 0, 150 and 300, so a longer value
// would not slow them down.
constexpr int kDuration = 300;

// Tests begin at rest on "/first": the first page of an empty navigator has nothing to move over,
// so pushing it starts no movement although a duration is set.
class PageTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    navigator.resize(400, 300);
    navigator.setTransitionDuration(std::chrono::milliseconds(kDuration));
    // No transition is named for this route, so it also shows what the default is; the table of
    // kinds below expects SlideFromRight.
    navigator.addRoute(QStringLiteral("/slide"), [](const QVariantMap&) { return page("/slide", "#d6e8fb"); });
    navigator.addRoute(
        QStringLiteral("/fade"), [](const QVariantMap&) { return page("/fade", "#fbe3d6"); }, Transition::Fade);
    navigator.show();
    navigator.push(page("first", "#e3f5d9"), QStringLiteral("/first"));
    first = navigator.topPage();
  }
  void TearDown() override {
    // Results of closed routes are handed over in a later step.
    QCoreApplication::processEvents();
  }

  // The plain, opaque background lets screenshots be compared by exact colour, and the centred
  // text keeps the left and right edges, where the samples are taken, free of letters.
  static QWidget* page(const char* name, const char* colour) {
    auto* label = new QLabel(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background: %1; font-size: 28px;").arg(QString::fromLatin1(colour)));
    return label;
  }

  // Holds the movement under way still, `ms` after it began.
  PageTransition* at(int ms) {
    // Gives null when nothing moves, which callers can use as a check.
    PageTransition* moving = navigator.transition();
    if (!moving) return nullptr;
    // Without the pause the animation would run on with the event loop and leave the chosen
    // moment.
    moving->animation()->pause();
    const bool in = moving->direction() == PageTransition::Direction::In;
    // A page going out plays the same animation from its end to its start, so time since the start
    // has to be turned round: 100 ms into leaving is animation time 200, and the full 300 is time
    // 0. Reaching the end completes the movement and navigator.transition() becomes null, so do
    // not use the returned pointer after at(kDuration).
    moving->animation()->setCurrentTime(in ? ms : kDuration - ms);
    return moving;
  }
  // A widget without an opacity effect is drawn in full, hence 1.0; this is also the state of a
  // page that has come to rest.
  static double opacityOf(const QWidget* widget) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
  }
  // The widget a click at `point` of the navigator lands on belongs to `widget`.
  bool onTopAt(QPoint point, const QWidget* widget) {
    // childAt() gives the innermost visible child, which may be a part of the page and not the
    // page itself, so descendants count too.
    const QWidget* hit = navigator.childAt(point);
    return hit && (hit == widget || widget->isAncestorOf(hit));
  }

  Navigator navigator;
  QPointer<QWidget> first;
};

// Pairs a route with the transition its page is expected to use, so one test body can run for
// both.
struct Kind {
  const char* route;
  Transition transition;
};
const Kind kKinds[] = {{"/slide", Transition::SlideFromRight}, {"/fade", Transition::Fade}};

}  // namespace

TEST_F(PageTransitionTest, APushedPageMovesInItsRoutesWayOverThePageItCovers) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.route);
    navigator.pushNamed(QString::fromLatin1(kind.route));
    QWidget* coming = navigator.topPage();
    // The stack is already what it will be.
    EXPECT_EQ(navigator.currentRouteName(), QString::fromLatin1(kind.route));
    EXPECT_TRUE(navigator.isShown(coming));

    // Time 0 shows the starting state: the sliding page just outside the right edge at x = 400,
    // the fading one in place but with opacity 0.
    PageTransition* moving = at(0);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->kind(), kind.transition);
    EXPECT_EQ(moving->page(), coming);
    if (kind.transition == Transition::SlideFromRight) {
      EXPECT_EQ(coming->pos(), QPoint(navigator.width(), 0)) << "it starts at the right edge";
      // Halfway, just the bounds are checked, not an exact position, so the test does not depend
      // on the easing of the animation.
      at(kDuration / 2);
      EXPECT_GT(coming->x(), 0);
      EXPECT_LT(coming->x(), navigator.width());
      EXPECT_EQ(coming->y(), 0);
    } else {
      EXPECT_EQ(coming->pos(), QPoint(0, 0));
      EXPECT_EQ(opacityOf(coming), 0.0) << "it starts unseen";
      at(kDuration / 2);
      EXPECT_GT(opacityOf(coming), 0.0);
      EXPECT_LT(opacityOf(coming), 1.0);
    }
    EXPECT_TRUE(first->isVisible()) << "the page beneath shows until the new one stands";
    // Five pixels from the right edge lies inside the new page in both kinds: a slide has come in
    // from that side, and a fade covers the full area.
    EXPECT_TRUE(onTopAt(QPoint(navigator.width() - 5, 150), coming));
    // The slash is replaced, so "/slide" gives the name "navigator_midway_in_slide".
    const std::optional<Screenshot> midway = saveScreenshot(
        &navigator, QStringLiteral("navigator_midway_in") + QString::fromLatin1(kind.route).replace('/', '_'));
    ASSERT_TRUE(isAPicture(midway));
    // The colours are those given to the pages in SetUp. They are compared for the slide alone,
    // since a half-faded page mixes its colour with the one beneath.
    if (kind.transition == Transition::SlideFromRight) {
      EXPECT_EQ(midway->colourAt({2, 150}), QColor(0xe3, 0xf5, 0xd9)) << "the page beneath shows on the left";
      EXPECT_EQ(midway->colourAt({navigator.width() - 3, 150}), QColor(0xd6, 0xe8, 0xfb)) << "the new one on the right";
    }

    at(kDuration);
    EXPECT_EQ(navigator.transition(), nullptr);
    EXPECT_EQ(coming->geometry(), navigator.rect());
    EXPECT_EQ(coming->graphicsEffect(), nullptr) << "no effect left on a page that stands";
    EXPECT_FALSE(first->isVisible());
    // Each pass must end at rest on "/first". The exit is finished by hand so that the next kind
    // does not start with a movement still under way.
    navigator.pop();
    navigator.transition()->finish();
  }
}

TEST_F(PageTransitionTest, PoppingPlaysTheEntranceBackwardsForThePageLeaving) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.route);
    QCoro::Task<QVariant> waiting = navigator.pushNamedForResult(QString::fromLatin1(kind.route));
    // The entrance is completed first, so the movement seen after the pop is the exit and not a
    // remainder of the way in.
    navigator.transition()->finish();
    QPointer<QWidget> leaving = navigator.topPage();

    // Stack and result change with the pop itself; the page alone lingers on screen until its exit
    // is over. The checks therefore come in two parts, first the stack and the opener, then the
    // widget.
    navigator.pop(QStringLiteral("done"));
    EXPECT_FALSE(navigator.isShown(leaving)) << "off the stack at once";
    EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/first"));
    EXPECT_EQ(awaitTask(std::move(waiting)).toString(), QStringLiteral("done")) << "nor does the result wait";

    PageTransition* moving = at(kDuration / 2);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->direction(), PageTransition::Direction::Out);
    EXPECT_EQ(moving->kind(), kind.transition);
    EXPECT_TRUE(first->isVisible()) << "the page beneath shows at once";
    EXPECT_TRUE(leaving->isVisible());
    if (kind.transition == Transition::SlideFromRight) {
      EXPECT_GT(leaving->x(), 0);
      EXPECT_LT(leaving->x(), navigator.width());
      EXPECT_TRUE(onTopAt(QPoint(navigator.width() - 5, 150), leaving));
    } else {
      EXPECT_GT(opacityOf(leaving), 0.0);
      EXPECT_LT(opacityOf(leaving), 1.0);
      // The left edge is the telling point here: a fading page stays in place over the full width,
      // while a sliding one has already left that side.
      EXPECT_TRUE(onTopAt(QPoint(5, 150), leaving)) << "it fades above the page it reveals";
    }
    const std::optional<Screenshot> midway = saveScreenshot(
        &navigator, QStringLiteral("navigator_midway_out") + QString::fromLatin1(kind.route).replace('/', '_'));
    ASSERT_TRUE(isAPicture(midway));
    if (kind.transition == Transition::SlideFromRight) {
      EXPECT_EQ(midway->colourAt({2, 150}), QColor(0xe3, 0xf5, 0xd9)) << "the page revealed shows on the left";
      EXPECT_EQ(midway->colourAt({navigator.width() - 3, 150}), QColor(0xd6, 0xe8, 0xfb))
          << "the leaving one on the right";
    }
    at(kDuration);
    EXPECT_EQ(navigator.transition(), nullptr);
    // The widget is deleted after its exit and not by the pop, so the test has to wait for the
    // pointer to turn null.
    ASSERT_TRUE(waitUntil([&] { return leaving.isNull(); }));
    EXPECT_EQ(first->geometry(), navigator.rect());
  }
}

TEST_F(PageTransitionTest, ReplacingShowsTheOldPagesUnderTheNewOneUntilItStands) {
  navigator.pushNamed(QStringLiteral("/fade"));
  navigator.transition()->finish();
  QPointer<QWidget> replaced = navigator.topPage();

  // The stack is "/first" and "/fade", with just the latter visible. Both leave the stack at once,
  // but the visible one must stay as a backdrop, or the new page would slide in over nothing.
  navigator.replaceAll(QStringLiteral("/slide"));
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/slide")});
  EXPECT_FALSE(navigator.isShown(replaced));
  at(kDuration / 2);
  EXPECT_TRUE(replaced->isVisible()) << "what was shown stays beneath the page sliding in";
  EXPECT_FALSE(first->isVisible()) << "what was hidden stays hidden";
  at(kDuration);
  // Neither of the old pages may outlive the movement, including the one that was hidden
  // throughout.
  EXPECT_TRUE(waitUntil([&] { return replaced.isNull() && first.isNull(); }));

  navigator.pushReplacementNamed(QStringLiteral("/fade"));
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/fade")});
  EXPECT_EQ(at(0)->kind(), Transition::Fade);
}

TEST_F(PageTransitionTest, ANewChangeOfPagesFinishesTheMovementUnderWay) {
  navigator.pushNamed(QStringLiteral("/slide"));
  QWidget* coming = navigator.topPage();
  // Stopped at 100 of 300 ms, so the sliding page is certainly still off its place when the next
  // push arrives.
  at(kDuration / 3);
  navigator.pushNamed(QStringLiteral("/fade"));
  EXPECT_EQ(coming->pos(), QPoint(0, 0)) << "the page before stands in its place";
  EXPECT_EQ(navigator.transition()->page(), navigator.topPage());

  // The fade is still under way here. The page must fill the new 500 by 300 at once and not keep
  // the size it had when the movement began.
  navigator.resize(500, 300);
  EXPECT_EQ(navigator.transition(), nullptr) << "a resize ends the movement too";
  EXPECT_EQ(navigator.topPage()->geometry(), navigator.rect());
}

TEST_F(PageTransitionTest, APageGoneMidwayEndsItsMovementWithoutHarm) {
  // Removed through the navigator while it comes in: it goes out from where it stands.
  navigator.pushNamed(QStringLiteral("/slide"));
  QPointer<QWidget> removed = navigator.topPage();
  at(kDuration / 2);
  // The stack drops the page immediately, while a second movement, now outwards, takes over from
  // the first. That is why at() still finds something to hold.
  navigator.remove(removed);
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/first")});
  ASSERT_NE(at(kDuration / 2), nullptr);
  EXPECT_EQ(navigator.transition()->direction(), PageTransition::Direction::Out);
  navigator.transition()->finish();
  EXPECT_TRUE(waitUntil([&] { return removed.isNull(); }));

  // Destroyed by its own code while it comes in or goes out.
  for (bool comingIn : {true, false}) {
    navigator.pushNamed(QStringLiteral("/fade"));
    QWidget* doomed = navigator.topPage();
    // For the outgoing case the entrance is completed and the page popped, so the deletion below
    // hits it during its exit.
    if (!comingIn) {
      navigator.transition()->finish();
      navigator.pop();
    }
    at(kDuration / 2);
    // The page is deleted behind the navigator's back, so the movement loses its target. Its end
    // is waited for, as it need not happen within the delete.
    delete doomed;
    EXPECT_TRUE(waitUntil([&] { return navigator.transition() == nullptr; }));
    EXPECT_TRUE(first->isVisible());
    // The outgoing case has already popped its route; a second pop there would take "/first" off.
    if (comingIn) navigator.pop();
  }
  navigator.pushNamed(QStringLiteral("/slide"));
  EXPECT_NE(navigator.transition(), nullptr) << "the navigator moves pages as before";
}

TEST_F(PageTransitionTest, ANavigatorGoneMidwayTakesItsMovementWithIt) {
  // Made on the heap so that the test can destroy it in the middle of a movement. The first push
  // starts none, the second does.
  auto* owner = new Navigator;
  owner->resize(300, 200);
  owner->setTransitionDuration(std::chrono::milliseconds(kDuration));
  owner->show();
  owner->push(new QLabel(QStringLiteral("below")));
  owner->push(new QLabel(QStringLiteral("coming")));
  QPointer<PageTransition> moving = owner->transition();
  // Guards the last check, which would hold trivially if no movement had begun.
  ASSERT_FALSE(moving.isNull());
  delete owner;
  EXPECT_TRUE(moving.isNull());
}

TEST_F(PageTransitionTest, DialogsStayAbovePagesMovingBeneathThem) {
  auto* card = new QLabel(QStringLiteral("offline"));
  card->setFixedSize(200, 100);
  navigator.openDialog(card, {.barrierDismissible = false, .name = {}, .ownedByWindow = true});
  // The card takes the middle 200 by 100 of the 400 by 300 navigator, so (200, 150) lies on it and
  // (395, 5) on the barrier. Midway through the slide the moving page reaches the right edge as
  // well, which makes that second point the one where a wrong stacking order would show.
  QWidget* barrier = card->parentWidget();

  navigator.pushNamed(QStringLiteral("/slide"));
  at(kDuration / 2);
  EXPECT_TRUE(onTopAt(QPoint(navigator.width() - 5, 5), barrier)) << "the moving page slides under the barrier";
  EXPECT_TRUE(onTopAt(QPoint(200, 150), card));
  EXPECT_TRUE(isAPicture(saveScreenshot(&navigator, QStringLiteral("navigator_midway_under_dialog"))));
  // The way out is checked too, because the page leaving is also kept visible above the one it
  // reveals and must still stay under the barrier.
  navigator.pop();
  at(kDuration / 2);
  EXPECT_TRUE(onTopAt(QPoint(navigator.width() - 5, 5), barrier));
  navigator.transition()->finish();
  navigator.remove(card);
}

TEST_F(PageTransitionTest, NothingMovesWhereNothingIsSeen) {
  // Not shown, so the second push has a page to move over and a duration, and just the missing
  // visibility keeps it still.
  Navigator hidden;
  hidden.setTransitionDuration(std::chrono::milliseconds(kDuration));
  hidden.push(new QLabel(QStringLiteral("a")));
  hidden.push(new QLabel(QStringLiteral("b")));
  EXPECT_EQ(hidden.transition(), nullptr) << "a navigator not on screen changes pages at once";

  // Shown and with a duration, but without a page beneath the new one.
  Navigator empty;
  empty.setTransitionDuration(std::chrono::milliseconds(kDuration));
  empty.show();
  empty.push(new QLabel(QStringLiteral("a")));
  EXPECT_EQ(empty.transition(), nullptr) << "the first page has nothing to move over";

  // The fixture's navigator is visible and has a page, so the zero duration alone decides. The
  // covered page is hidden within the push, as there is no movement to wait for.
  navigator.setTransitionDuration(0ms);
  navigator.pushNamed(QStringLiteral("/slide"));
  EXPECT_EQ(navigator.transition(), nullptr) << "no duration, no movement";
  EXPECT_FALSE(first->isVisible());
}
