/*
 * Asks for notices with showSnackBar and reads back the bar that the responsible SnackBarMessenger
 * has up. The fixture lays a page over the shown window, and a notice asked for from that page is
 * shown in the window, one at a time, while later ones wait. Time moves when a test advances the
 * fixture's manual clock, so durations are checked to the millisecond without real waiting. The
 * current bar is asked for again after an advance or a clear, since another bar, or none, may have
 * taken its place.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shown_window.h"
#include "support/failure.h"
#include "widgets/app_utils.h"
#include "widgets/snack_bar.h"

using namespace std::chrono_literals;

namespace {

class SnackBarTest : public ShownWindowTest<> {
 protected:
  // The base has to run first: the page takes its size from window.rect(), which is right only
  // after the resize. A child added to a window that is already visible stays hidden until it is
  // shown itself.
  void SetUp() override {
    ShownWindowTest::SetUp();
    page = new QWidget(&window);
    page->setGeometry(window.rect());
    page->show();
  }

  // A missing bar or label gives an empty text, so a comparison fails with a readable message
  // instead of crashing the test program.
  static QString textOf(QWidget* bar) {
    const QLabel* label = bar ? bar->findChild<QLabel*>() : nullptr;
    return label ? label->text() : QString();
  }
  SnackBarMessenger& messenger() { return *SnackBarMessenger::of(page); }

  // Owned by the window as its parent, so the fixture doesn't delete it.
  QWidget* page = nullptr;
};

// The other fields keep their defaults; a test sets margins, width or action on the returned
// notice before showing it.
SnackBarNotice notice(const QString& text, std::chrono::milliseconds duration) {
  SnackBarNotice n;
  n.message = text;
  n.duration = duration;
  return n;
}

}  // namespace

TEST_F(SnackBarTest, NoticesWaitTheirTurnAndStayForTheirOwnDuration) {
  showSnackBar(page, notice(QStringLiteral("first"), 2s));
  showSnackBar(page, notice(QStringLiteral("second"), 3s));
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("first"));
  // The notice on show is not counted among the waiting ones.
  EXPECT_EQ(messenger().waiting(), 1);

  // Each end is checked from both sides. The first notice goes at 1999 + 1 = 2000 ms. The second
  // one's 3 s begin when it comes up, not when it was asked for, so it goes at 5000 ms.
  clock.advance(1999ms);
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("first"));
  clock.advance(1ms);
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("second"));
  clock.advance(2999ms);
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("second"));
  clock.advance(1ms);
  EXPECT_EQ(messenger().current(), nullptr);
}

TEST_F(SnackBarTest, TheDefaultDurationIsFourSeconds) {
  SnackBarNotice plain;
  plain.message = QStringLiteral("plain");
  showSnackBar(page, plain);
  clock.advance(3999ms);
  EXPECT_NE(messenger().current(), nullptr);
  clock.advance(1ms);
  EXPECT_EQ(messenger().current(), nullptr);
}

TEST_F(SnackBarTest, ClearingShowsTheNextNoticeAtOnceWithAFreshDuration) {
  showSnackBar(page, notice(QStringLiteral("old"), 4s));
  showSnackBar(page, notice(QStringLiteral("dropped"), 4s));
  // The old notice has 1 s left here. The new one comes up at 3 s and has to last until 5 s, past
  // the 4 s at which the old one would have gone.
  clock.advance(3s);
  messenger().clear();
  // Nothing is up, so clearing dropped the waiting notice as well as the shown one.
  EXPECT_EQ(messenger().current(), nullptr);
  showSnackBar(page, notice(QStringLiteral("new"), 2s));
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("new"));
  // The old notice's time running out must not take the new one away.
  clock.advance(1s);
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("new"));
  clock.advance(1s);
  EXPECT_EQ(messenger().current(), nullptr);
}

TEST_F(SnackBarTest, NoticesFloatAtTheBottomWithinTheirMarginsOrAtAFixedWidth) {
  SnackBarNotice spanning = notice(QStringLiteral("spanning"), 2s);
  spanning.margins = QMargins(16, 0, 16, 80);
  showSnackBar(page, spanning);
  QWidget* bar = messenger().current();
  ASSERT_NE(bar, nullptr);
  // The bar belongs to the window although the page asked for it, so its geometry is in window
  // coordinates.
  EXPECT_EQ(bar->parentWidget(), &window);
  EXPECT_EQ(bar->geometry().left(), 16);
  // QRect::right() and bottom() are the last pixel inside, hence the - 1: 1280 - 16 - 1 = 1263
  // across and 720 - 80 - 1 = 639 down.
  EXPECT_EQ(bar->geometry().right(), 1280 - 16 - 1);
  EXPECT_EQ(bar->geometry().bottom(), 720 - 80 - 1);

  // The page keeps its old size here, so the bar can't be taking its place from the page.
  window.resize(800, 600);  // it follows the window
  EXPECT_EQ(bar->geometry().right(), 800 - 16 - 1);
  EXPECT_EQ(bar->geometry().bottom(), 600 - 80 - 1);

  messenger().clear();
  SnackBarNotice narrow = notice(QStringLiteral("narrow"), 2s);
  narrow.width = 320;
  showSnackBar(page, narrow);
  EXPECT_EQ(messenger().current()->geometry().width(), 320);
  // A fixed width is centred: (800 - 320) / 2 = 240 pixels are left on either side.
  EXPECT_EQ(messenger().current()->geometry().left(), (800 - 320) / 2);
}

TEST_F(SnackBarTest, AnAreaOfItsOwnKeepsItsNoticesApartFromTheWindow) {
  auto* pane = new QWidget(page);
  pane->setGeometry(0, 0, 320, 720);
  auto* inside = new QLabel(pane);
  SnackBarMessenger* paneMessenger = SnackBarMessenger::install(pane);
  // Installing twice on one widget gives back the same messenger, so a queue already there is
  // kept.
  EXPECT_EQ(SnackBarMessenger::install(pane), paneMessenger);
  // The label has no messenger of its own; the lookup finds the one on its parent.
  EXPECT_EQ(SnackBarMessenger::of(inside), paneMessenger);
  EXPECT_NE(SnackBarMessenger::of(page), paneMessenger);

  showSnackBar(inside, notice(QStringLiteral("in the pane"), 2s));
  ASSERT_NE(paneMessenger->current(), nullptr);
  EXPECT_EQ(paneMessenger->current()->parentWidget(), pane);
  EXPECT_EQ(messenger().current(), nullptr);
}

TEST_F(SnackBarTest, TheActionHidesTheNoticeThenRuns) {
  int pressed = 0;
  SnackBarNotice withAction = notice(QStringLiteral("Deleted"), 4s);
  withAction.actionLabel = QStringLiteral("Undo");
  withAction.onAction = [&] { ++pressed; };
  showSnackBar(page, withAction);
  showSnackBar(page, notice(QStringLiteral("next"), 2s));
  auto* undo = messenger().current()->findChild<QPushButton*>();
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
  // The clock has not moved, so it is the click that ended the first notice and let the waiting
  // one up.
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("next"));
}

TEST_F(SnackBarTest, TheErrorNoticeIsRedWithTheCleanedText) {
  AppUtils::showErrorSnackbar(page, MessageException(QStringLiteral(R"({"message":"Failed to add member"})")));
  // This one waits behind the first. Its text "null" carries nothing to show, and the last check
  // expects the plain "Error" in its place.
  AppUtils::showErrorSnackbar(page, MessageException(QStringLiteral("null")));
  QWidget* bar = messenger().current();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(textOf(bar), QStringLiteral("Failed to add member"));
  // Sampled two pixels below the top edge at half the width, where the bar's background is
  // expected.
  EXPECT_EQ(bar->grab().toImage().pixelColor(bar->width() / 2, 2), QColor::fromRgba(0xFFE16B6B));
  EXPECT_EQ(bar->geometry().left(), 16);
  EXPECT_EQ(bar->geometry().bottom(), 720 - 80 - 1);
  clock.advance(4s);
  EXPECT_EQ(textOf(messenger().current()), QStringLiteral("Error"));
}
