// The collapsing profile header, its sizes and the list-state switch under it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "picture_server.h"
#include "support/await.h"
#include "support/screenshot.h"
#include "widgets/common_profile_sliver_app_bar.h"
#include "widgets/common_sliver_state.h"
#include "widgets/profile_header_layout.h"
#include "widgets/profile_picture_circle.h"
#include "widgets/profile_sliver_scroll_view.h"

namespace {

// One row of the layout table: a window size and a scale, then the metrics expected for them, with
// lengths in pixels.
struct HeaderSizeCase {
  QSizeF window;
  double scale;
  bool wide;
  double radius, expanded, collapsed;
};

// A shown window of a given size holding one profile-like page.
class ProfileHeaderPage : public ::testing::Test {
 protected:
  // The appearance is shared by the whole process. It is reset on both sides because TearDown()
  // also runs after a failed ASSERT, where a reset at the end of the test body would be skipped.
  void SetUp() override { RootAppearance::instance().apply(false, 1.0); }
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }

  // The view is a child of the window, which destroys it. Its geometry is set once, so the window
  // must keep the size given here, and whoever calls this twice must delete the old view first.
  void show(QSize size, bool dark = false) {
    RootAppearance::instance().apply(dark, 1.0);
    window.resize(size);
    view = new ProfileSliverScrollView(&window);
    view->setGeometry(window.rect());
    view->show();
    window.show();
  }
  // A body tall enough that the header can collapse all the way.
  QWidget* tallBody() {
    // Comes without a parent; the tests hand it to setChild(). At 2000 high it leaves far more to
    // scroll than the header needs to collapse.
    auto* body = new QWidget;
    body->setMinimumHeight(2000);
    return body;
  }

  QWidget window;
  ProfileSliverScrollView* view = nullptr;
};

// The point is in the widget's coordinates but is looked up among the image's pixels, so the two
// agree at a device pixel ratio of 1.
QColor paintedAt(QWidget* widget, QPoint point) { return widget->grab().toImage().pixelColor(point); }

// Allows 3 steps of 255 in each channel, since a gradient has already moved on a little one row
// away from its end.
bool similar(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

// How many pixels well inside the picture's disc (clear of its ring) are white.
int whiteInsideDisc(ProfilePictureCircle* picture) {
  const QImage image = picture->grab().toImage();
  const QPointF centre = QRectF(picture->rect()).center();
  // For a picture 144 wide the count covers a radius of 72 - 6 = 66 around the centre, which
  // leaves out the white ring at the edge.
  const double inner = picture->width() / 2.0 - 6;
  int white = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (std::hypot(x - centre.x(), y - centre.y()) < inner && image.pixelColor(x, y) == QColor(Qt::white)) ++white;
  return white;
}

}  // namespace

TEST(ProfileHeaderLayout, SizesFollowTheWindowAndTheScale) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The rows fit these rules. From 600 wide the layout is wide, and its expanded height is 35 % of
  // the window's, kept between 260 and 320: 800 gives 280, 768 gives 268.8, 600 is raised to 260
  // and 1000 held at 320. A narrow window keeps 260. The radius is 70 or 100 times the scale, and
  // the collapsed height 56 times the scale but at least 56, so 1.4 gives 78.4 and 0.8 stays at
  // 56. A scale that is not a number counts as 1.
  const HeaderSizeCase cases[] = {
      {{375, 812}, 1.0, false, 70, 260, 56},   {{599, 1000}, 1.0, false, 70, 260, 56},
      {{600, 600}, 1.0, true, 100, 260, 56},   {{600, 800}, 1.0, true, 100, 280, 56},
      {{600, 1000}, 1.0, true, 100, 320, 56},  {{375, 812}, 0.8, false, 56, 260, 56},
      {{1024, 768}, 0.8, true, 80, 268.8, 56}, {{375, 812}, 1.4, false, 98, 260, 78.4},
      {{375, 812}, nan, false, 70, 260, 56},
  };
  for (const HeaderSizeCase& c : cases) {
    const ProfileHeaderMetrics m = profileHeaderMetrics(c.window, c.scale);
    const std::string at =
        std::to_string(c.window.width()) + "x" + std::to_string(c.window.height()) + " @" + std::to_string(c.scale);
    EXPECT_EQ(m.wide, c.wide) << at;
    // Products such as 768 × 0.35 are not exact in a double, so the lengths are compared with a
    // tiny tolerance.
    EXPECT_NEAR(m.pictureRadius, c.radius, 1e-9) << at;
    EXPECT_NEAR(m.expandedHeight, c.expanded, 1e-9) << at;
    EXPECT_NEAR(m.collapsedHeight, c.collapsed, 1e-9) << at;
  }
}

TEST_F(ProfileHeaderPage, TheBackButtonStaysInTheLeadingAreaOf50TimesTheScale) {
  show({375, 812});
  for (const double scale : {0.8, 1.0, 1.4}) {
    view->header()->setScale(scale);
    const QRect back = view->header()->backButton()->geometry();
    EXPECT_EQ(back.left(), 8) << scale;
    // Starting at 8, the button may be 32 wide at scale 0.8, 42 at 1.0 and 62 at 1.4, and must
    // stay at least 24 wide to be hit.
    EXPECT_LE(back.left() + back.width(), qRound(50 * scale)) << scale;
    EXPECT_GE(back.width(), 24) << scale;
  }
}

TEST_F(ProfileHeaderPage, ShrinksWithTheScrollOffsetToAPlainPinnedBar) {
  show({375, 700});
  view->header()->setTitle(QStringLiteral("Ann Lee"));
  view->header()->setSubtitle(QStringLiteral("+91 98765"));
  view->state()->setChild(tallBody());
  view->state()->setState(false, false);
  // The scroll range is only known once the body has been laid out. Without this wait the
  // scrollTo(400) below could be cut off at a shorter range and the header would not collapse.
  ASSERT_TRUE(waitUntil([&] { return view->scrollArea()->verticalScrollBar()->maximum() > 400; }));

  EXPECT_EQ(view->headerHeight(), 260);
  // The block (56 + 144 + 6 + 24 + 10 + 18 + 6 = 264 high) is shrunk a little to fit even expanded.
  EXPECT_NEAR(view->header()->blockFactor(), 260.0 / 264.0, 1e-9);
  EXPECT_DOUBLE_EQ(view->header()->expandedOpacity(), 1.0);
  // Expanded, the gradient runs from the blue at the top into the lighter blue at the bottom.
  EXPECT_TRUE(similar(paintedAt(view->header(), {5, 1}), QColor::fromRgba(0xFF2196F3)));
  // Row 258 is the last but one of the 260, and column 5 lies clear of the picture and the texts.
  EXPECT_TRUE(similar(paintedAt(view->header(), {5, 258}), QColor::fromRgba(0xFF34B7F1)));

  view->scrollTo(100);
  // Each pixel scrolled takes one from the header: 260 - 100 = 160.
  EXPECT_EQ(view->headerHeight(), 160);
  EXPECT_LT(view->header()->blockFactor(), 1.0);
  EXPECT_GT(view->header()->blockFactor(), 0.0);

  view->scrollTo(400);
  // 260 - 400 would be negative; the header stops at its collapsed height and stays pinned there.
  EXPECT_EQ(view->headerHeight(), 56);
  EXPECT_DOUBLE_EQ(view->header()->expandedOpacity(), 0.0);
  // isVisibleTo() asks whether the label itself is hidden within the header, whatever the state of
  // the window.
  EXPECT_FALSE(view->header()->titleLabel()->isVisibleTo(view->header()));
  EXPECT_TRUE(view->header()->backButton()->isVisible());
  // Collapsed, only the plain blue bar is left.
  EXPECT_EQ(paintedAt(view->header(), {200, 50}), QColor::fromRgba(0xFF2196F3));

  view->scrollTo(0);
  EXPECT_EQ(view->headerHeight(), 260);
}

TEST_F(ProfileHeaderPage, AWindowSixHundredWideUsesTheWideLayout) {
  show({600, 800});
  EXPECT_EQ(view->headerHeight(), 280);
  // The full size is the diameter plus 4 for the ring: 2 × 100 + 4 = 204, and at scale 0.8, 2 × 80
  // + 4 = 164.
  EXPECT_EQ(view->header()->picture()->fullSize(), QSize(204, 204));
  view->header()->setScale(0.8);
  EXPECT_EQ(view->header()->picture()->fullSize(), QSize(164, 164));
  // 56 × 0.8 would be 44.8, but the bar does not get lower than 56.
  EXPECT_EQ(view->header()->metrics().collapsedHeight, 56);
}

TEST_F(ProfileHeaderPage, ActionsSitAtTheRightEndInTheirOrder) {
  show({375, 700});
  auto* copy = new QToolButton;
  auto* call = new QToolButton;
  view->header()->addAction(copy);
  view->header()->addAction(call);
  EXPECT_LT(copy->x(), call->x());
  // QRect::right() is the last column inside the button, hence the extra 1: in a header 375 wide
  // it is 370, which leaves columns 371 to 374 as the margin of 4.
  EXPECT_EQ(call->geometry().right(), view->header()->width() - 4 - 1);
  EXPECT_EQ(call->y(), 8);
}

TEST_F(ProfileHeaderPage, AnEmptyOrMissingPictureShowsThePersonIconButNullIsAnAddress) {
  show({375, 700});
  ProfilePictureCircle* picture = view->header()->picture();
  view->header()->setImageUrl(std::nullopt);
  EXPECT_TRUE(picture->showsPersonIcon());
  view->header()->setImageUrl(QString());
  EXPECT_TRUE(picture->showsPersonIcon());
  // Only a missing or empty address means that there is no picture. The text "null" is taken as an
  // address, so the icon goes even though nothing can be loaded from it.
  view->header()->setImageUrl(QStringLiteral("null"));
  EXPECT_FALSE(picture->showsPersonIcon());
}

TEST_F(ProfileHeaderPage, APictureThatCannotBeLoadedLeavesTheBackgroundWithoutTheIcon) {
  PictureServer missing;
  missing.answerWith(404, "missing", "text/plain");
  show({375, 700});
  ProfilePictureCircle* picture = view->header()->picture();
  view->header()->setImageUrl(QString());
  // The person icon is drawn in white.
  EXPECT_GT(whiteInsideDisc(picture), 100);
  view->header()->setImageUrl(missing.url().toString());
  ASSERT_TRUE(waitUntil([&] { return missing.requests() > 0; }));
  // The request reaching the server does not mean that its answer has reached the picture, so the
  // failure gets a moment to arrive before the state is read.
  QTest::qWait(50);
  EXPECT_FALSE(picture->hasPicture());
  EXPECT_EQ(whiteInsideDisc(picture), 0);
  EXPECT_EQ(paintedAt(picture, picture->rect().center()), QColor::fromRgba(0xFFE0E0E0));
}

TEST_F(ProfileHeaderPage, APictureThatArrivesFillsTheCircle) {
  PictureServer server;
  server.answerWith(200, PictureServer::png(QSize(64, 64), Qt::red));
  // Shown in the dark theme, where a ring that took its colour from the theme would be noticed.
  show({375, 700}, true);
  ProfilePictureCircle* picture = view->header()->picture();
  view->header()->setImageUrl(server.url().toString());
  ASSERT_TRUE(waitUntil([&] { return picture->hasPicture(); }));
  EXPECT_EQ(paintedAt(picture, picture->rect().center()), QColor(Qt::red));
  // The ring stays white around it.
  EXPECT_TRUE(similar(paintedAt(picture, {picture->width() / 2, 1}), QColor(Qt::white)));
}

TEST_F(ProfileHeaderPage, TapAndLongPressRunTheirCallbacksOnlyWhenGiven) {
  show({375, 700});
  ProfilePictureCircle* picture = view->header()->picture();
  const QPoint centre = picture->rect().center();
  // Without callbacks nothing happens (and nothing breaks).
  QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
  int taps = 0, longPresses = 0;
  // The callbacks refer to the counters above, which end with the test body while the window lives
  // on in the fixture, so no click may be sent after that.
  view->header()->setOnImageTap([&] { ++taps; });
  QTest::mouseClick(picture, Qt::LeftButton, {}, centre);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(longPresses, 0);
  view->header()->setOnImageLongPress([&] { ++longPresses; });
  // Pressed without a release: the long press has to come while the event loop runs in the wait
  // below.
  QTest::mousePress(picture, Qt::LeftButton, {}, centre);
  ASSERT_TRUE(waitUntil([&] { return longPresses == 1; }));
  QTest::mouseRelease(picture, Qt::LeftButton, {}, centre);
  // A press held into a long press is no tap as well.
  EXPECT_EQ(taps, 1);
}

TEST_F(ProfileHeaderPage, LongTextsStayOnOneLineEndingInAnEllipsis) {
  show({375, 700});
  // Eight times 12 characters less the last space makes 95, far too many for a window 375 wide.
  const QString longName = QString(QStringLiteral("Bartholomew ")).repeated(8).trimmed();
  view->header()->setTitle(longName);
  view->header()->setSubtitle(QStringLiteral("+91 ") + QString(60, u'9'));
  // title() gives back the whole name; only the label's text is shortened and ends in the ellipsis
  // U+2026.
  EXPECT_EQ(view->header()->title(), longName);
  EXPECT_TRUE(view->header()->titleLabel()->text().endsWith(QChar(0x2026)));
  EXPECT_TRUE(view->header()->subtitleLabel()->text().endsWith(QChar(0x2026)));
  // Exactly one line of the font: a title that wrapped would be at least twice as high.
  EXPECT_EQ(view->header()->titleLabel()->height(), view->header()->titleLabel()->fontMetrics().height());
  EXPECT_TRUE(view->header()->titleLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
}

TEST_F(ProfileHeaderPage, TheBackButtonClosesTheCurrentPage) {
  // Builds its own page in a navigator instead of calling show(), so view stays null throughout
  // this test.
  window.resize(375, 700);
  auto* navigator = new Navigator(&window);
  navigator->setGeometry(window.rect());
  // A page underneath gives the back button something to return to: the depth falls from 2 to 1.
  navigator->push(new QWidget, QStringLiteral("/below"));
  auto* page = new ProfileSliverScrollView;
  navigator->push(page, QStringLiteral("/profile-like"));
  window.show();
  ASSERT_TRUE(waitUntil([&] { return navigator->topPage() == page; }));
  QTest::mouseClick(page->header()->backButton(), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return navigator->depth() == 1; }));
}

TEST_F(ProfileHeaderPage, TheSwitchShowsTheSpinnerBeforeTheEmptyNoticeBeforeTheContent) {
  show({375, 700});
  CommonSliverState* state = view->state();
  auto* body = new QLabel(QStringLiteral("content"));
  state->setChild(body);
  // Both flags are set at once on purpose: loading wins over empty, and empty in turn wins over
  // the content that was given before.
  state->setState(true, true);
  EXPECT_EQ(state->shown(), CommonSliverState::Shown::Loading);
  // The spinner fills the rest of the view under the expanded header.
  EXPECT_EQ(state->height(), 700 - 260);
  state->setState(false, true);
  EXPECT_EQ(state->shown(), CommonSliverState::Shown::Empty);
  auto* notice = state->findChild<QLabel*>(QStringLiteral("sliverEmptyText"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text(), "No data found");
  EXPECT_TRUE(notice->isVisible());
  state->setState(false, false);
  EXPECT_EQ(state->shown(), CommonSliverState::Shown::Content);
  EXPECT_TRUE(body->isVisible());
}

TEST_F(ProfileHeaderPage, TheSpinnerAndTheEmptyNoticeLeaveRoomForTheSectionsBelowAndNothingScrolls) {
  show({375, 700});
  auto* section = new QWidget;
  section->setFixedHeight(120);
  view->addSection(section);
  CommonSliverState* state = view->state();
  state->setChild(new QLabel(QStringLiteral("content")));
  for (const bool loading : {true, false}) {
    SCOPED_TRACE(loading);
    state->setState(loading, true);
    // Layout changes travel as posted events. They are delivered here so that the heights below
    // already count the section.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // The state takes what the header and the section leave: 700 - 260 - 120 = 320, just enough
    // that nothing is left to scroll.
    EXPECT_EQ(state->height(), 700 - 260 - 120);
    EXPECT_EQ(view->scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(view->scrollArea()->verticalScrollBar()->isVisible());
  }
  // A section that grows leaves less to fill.
  section->setFixedHeight(200);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  // The growing section takes its 80 pixels from the state, 320 down to 240, and not from a scroll
  // range.
  EXPECT_EQ(state->height(), 700 - 260 - 200);
  EXPECT_EQ(view->scrollArea()->verticalScrollBar()->maximum(), 0);
}

TEST_F(ProfileHeaderPage, PicturesExpandedAndCollapsedInBothThemes) {
  for (const bool dark : {false, true}) {
    // One narrow and one wide window, so both layouts are drawn in each theme.
    for (const QSize size : {QSize(375, 812), QSize(1024, 768)}) {
      show(size, dark);
      view->header()->setTitle(QStringLiteral("Priya Nair"));
      view->header()->setSubtitle(QStringLiteral("+91 9876500001"));
      view->header()->addAction(new QToolButton);
      view->state()->setChild(tallBody());
      view->state()->setState(false, false);
      ASSERT_TRUE(waitUntil([&] { return view->scrollArea()->verticalScrollBar()->maximum() > 400; }));
      const QString name = QStringLiteral("profile_header_%1_%2").arg(size.width()).arg(dark ? "dark" : "light");
      EXPECT_TRUE(isAPicture(saveScreenshot(&window, name + QStringLiteral("_expanded"))));
      // Part of the way: in the narrow window the header is now 260 - 120 = 140 high, between its
      // two end states.
      view->scrollTo(120);
      EXPECT_TRUE(isAPicture(saveScreenshot(&window, name + QStringLiteral("_half"))));
      view->scrollTo(1000);
      EXPECT_TRUE(isAPicture(saveScreenshot(&window, name + QStringLiteral("_collapsed"))));
      // The next round's show() puts a new view into the same window, where this one would
      // otherwise remain as well.
      delete view;
    }
  }
}
