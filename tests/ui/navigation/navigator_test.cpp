/*
 * Drives a Navigator widget through its public calls and checks the route stack, what is visible,
 * the dialogs over it and the results that return to openers. Pages are labels that show their own
 * route name, so a test can tell which builder ran from the text. The stack is read straight after
 * a call, while results are awaited and deletion is waited for, since a page leaves the stack
 * before it is destroyed. Dialogs appear in two forms: as entries of the pages' own stack, closed
 * by pop() like a page, and as dialogs owned by the window, which page changes leave alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "support/await.h"

namespace {

// gtest builds a new fixture for each test, so the stack starts empty. The navigator is shown
// before a page is pushed because isVisible() is true only when the ancestors are shown as well.
class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    navigator.resize(400, 300);
    for (const char* name : {"/splash", "/login", "/home", "/otp"}) {
      // The captured pointer refers to a string literal, which lives as long as the program, so
      // the builder may run long after this loop. The arguments go into a property of the page so
      // that a test can read what the builder was given.
      navigator.addRoute(QString::fromLatin1(name), [name](const QVariantMap& arguments) {
        auto* page = new QLabel(QString::fromLatin1(name));
        page->setProperty("arguments", arguments);
        return page;
      });
    }
    navigator.setUnknownRoute([](const QVariantMap&) { return new QLabel(QStringLiteral("Page Not Found")); });
    navigator.show();
  }

  // The cast is unchecked: pass only pages made by the routes or the fallback above, which are
  // labels. A FocusTakingPage would not do.
  static QString textOf(QWidget* page) { return static_cast<QLabel*>(page)->text(); }

  Navigator navigator;
};

// A page that takes the keyboard whenever it is shown, as a form does.
class FocusTakingPage : public QLineEdit {
 protected:
  // Asking for focus on show makes a page pushed beneath a dialog compete with it for the keys.
  void showEvent(QShowEvent* event) override {
    QLineEdit::showEvent(event);
    setFocus();
  }
};

// The fixed 100 by 50 leaves plenty of barrier around it in a 400 by 300 navigator, so a click a
// few pixels from the top left corner misses the card.
QWidget* dialogCard() {
  auto* card = new QLabel(QStringLiteral("card"));
  card->setFixedSize(100, 50);
  return card;
}

}  // namespace

TEST_F(NavigatorTest, NamedRoutesCarryTheirArgumentsAndUnknownNamesShowTheFallback) {
  navigator.pushNamed(QStringLiteral("/splash"));
  navigator.pushNamed(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), QStringLiteral("98765")}});
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/otp"));
  // Arguments are checked on both routes they take: the property shows what reached the builder,
  // currentArguments() what the stack reports for the top entry.
  EXPECT_EQ(navigator.topPage()->property("arguments").toMap().value(QStringLiteral("phoneNumber")),
            QStringLiteral("98765"));
  EXPECT_EQ(navigator.currentArguments().value(QStringLiteral("phoneNumber")), QStringLiteral("98765"));

  // An unregistered name still gets a stack entry under the name asked for; just the page comes
  // from the fallback.
  navigator.pushNamed(QStringLiteral("/nowhere"));
  EXPECT_EQ(textOf(navigator.topPage()), QStringLiteral("Page Not Found"));
  EXPECT_EQ(navigator.routeNames(), (QStringList{"/splash", "/otp", "/nowhere"}));
}

TEST_F(NavigatorTest, OnlyTheTopmostPageIsVisibleAndPoppedPagesAreGone) {
  navigator.pushNamed(QStringLiteral("/splash"));
  // A QPointer turns null when its widget is destroyed, which lets the test tell "off the stack"
  // from "deleted".
  QPointer<QWidget> below = navigator.topPage();
  navigator.pushNamed(QStringLiteral("/login"));
  QPointer<QWidget> top = navigator.topPage();
  EXPECT_FALSE(below->isVisible());
  EXPECT_TRUE(top->isVisible());

  navigator.pop();
  EXPECT_FALSE(navigator.isShown(top));  // off the stack at once, deleted later
  EXPECT_TRUE(below->isVisible());
  ASSERT_TRUE(waitUntil([&] { return top.isNull(); }));
}

TEST_F(NavigatorTest, ReplaceAllLeavesOneRouteAndEveryWaitingOpenerGetsNoResult) {
  navigator.pushNamed(QStringLiteral("/splash"));
  // The task is kept and not awaited yet, since nothing has closed the route so far. An invalid
  // QVariant is how an opener learns that its route closed without a value.
  QCoro::Task<QVariant> waiting = navigator.pushNamedForResult(QStringLiteral("/login"));
  navigator.replaceAll(QStringLiteral("/home"));
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/home")});
  EXPECT_FALSE(awaitTask(std::move(waiting)).isValid());
}

TEST_F(NavigatorTest, PoppingWithAResultReachesTheOpener) {
  navigator.pushNamed(QStringLiteral("/home"));
  QCoro::Task<QVariant> waiting = navigator.pushNamedForResult(QStringLiteral("/login"));
  // The pop has to come before the await: the opener's task ends only when its route closes.
  navigator.pop(QStringLiteral("picked"));
  EXPECT_EQ(awaitTask(std::move(waiting)).toString(), QStringLiteral("picked"));
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/home"));
}

TEST_F(NavigatorTest, ABlockingDialogIgnoresBarrierAndEscape) {
  navigator.pushNamed(QStringLiteral("/home"));
  QWidget* page = navigator.topPage();
  QWidget* card = dialogCard();
  QCoro::Task<QVariant> closed = navigator.showDialog(card, {.barrierDismissible = false, .name = {}});
  EXPECT_TRUE(navigator.isDialogOnTop());
  EXPECT_TRUE(page->isVisible());  // the page stays visible beneath the barrier
  EXPECT_EQ(navigator.topPage(), page);

  // The card is placed inside an overlay that acts as the barrier, so the card's parent is the
  // widget to send barrier clicks and keys to.
  QWidget* overlay = card->parentWidget();
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::keyClick(overlay, Qt::Key_Escape);
  EXPECT_TRUE(navigator.isDialogOnTop());

  // Removing by content widget works even on a blocking dialog, and the second argument becomes
  // the opener's result.
  navigator.remove(card, true);
  EXPECT_FALSE(navigator.isDialogOnTop());
  EXPECT_TRUE(awaitTask(std::move(closed)).toBool());
}

TEST_F(NavigatorTest, ADismissibleDialogClosesOnTheBarrierButNotOnItsCard) {
  navigator.pushNamed(QStringLiteral("/home"));
  QWidget* card = dialogCard();
  QCoro::Task<QVariant> closed = navigator.showDialog(card, {.barrierDismissible = true, .name = {}});
  QWidget* overlay = card->parentWidget();
  // The click is sent to the overlay itself, at a point where the card lies, so the overlay must
  // compare the position with the card. The card's geometry is in its parent's coordinates and
  // needs no mapping.
  QTest::mouseClick(overlay, Qt::LeftButton, {}, card->geometry().center());
  EXPECT_TRUE(navigator.isDialogOnTop());
  QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_FALSE(navigator.isDialogOnTop());
  EXPECT_FALSE(awaitTask(std::move(closed)).isValid());
}

TEST_F(NavigatorTest, ADialogGrowsCentredWhenAPartOfItAppearsLater) {
  navigator.pushNamed(QStringLiteral("/home"));
  auto* card = new QWidget;
  auto* column = new QVBoxLayout(card);
  column->addWidget(new QLabel(QStringLiteral("always")));
  auto* later = new QLabel(QStringLiteral("shown later"));
  later->setMinimumHeight(80);
  later->hide();
  column->addWidget(later);
  // The first height is read after events have run, so the layout has settled. A hidden widget
  // takes no room in a layout, so showing the label must add its minimum of 80; layout spacing may
  // add more, hence "at least".
  navigator.openDialog(card, {});
  QCoreApplication::processEvents();
  const int before = card->height();
  later->show();
  QCoreApplication::processEvents();
  EXPECT_GE(card->height(), before + 80);
  EXPECT_EQ(card->geometry().center().y(), card->parentWidget()->rect().center().y());
  navigator.remove(card);
}

TEST_F(NavigatorTest, ADialogNarrowerThanItWouldLikeIsTallEnoughForItsWrappedText) {
  navigator.pushNamed(QStringLiteral("/home"));
  auto* card = new QWidget;
  auto* column = new QVBoxLayout(card);
  auto* wrapped = new QLabel(QString(QStringLiteral("words that wrap ")).repeated(12));
  wrapped->setWordWrap(true);
  column->addWidget(wrapped);
  card->setFixedWidth(160);
  // Without this precondition the text would fit unwrapped and the height check would prove
  // nothing.
  ASSERT_GT(card->sizeHint().width(), card->width()) << "the card should wish for more than its width";
  navigator.openDialog(card, {});
  QCoreApplication::processEvents();
  EXPECT_EQ(card->width(), 160);
  // heightForWidth() gives the room the wrapped lines need at the width really granted; a height
  // taken from the wider size hint would be too small.
  EXPECT_GE(wrapped->height(), wrapped->heightForWidth(wrapped->width()));
  navigator.remove(card);
}
TEST_F(NavigatorTest, TheWindowsOwnDialogOutlivesEveryChangeOfPagesBeneathIt) {
  navigator.pushNamed(QStringLiteral("/splash"));
  QWidget* card = dialogCard();
  QCoro::Task<QVariant> closed =
      navigator.showDialog(card, {.barrierDismissible = false, .name = {}, .ownedByWindow = true});
  QWidget* barrier = card->parentWidget();
  // Three things must hold together: the navigator still keeps the card, the barrier is visible,
  // and it is the uppermost widget at (2, 2), a point outside the card. A page raised above the
  // barrier would fail the last one.
  const auto coversThePage = [&] {
    const QWidget* hit = navigator.childAt(QPoint(2, 2));
    return navigator.isShown(card) && barrier->isVisible() && hit == barrier;
  };
  EXPECT_TRUE(coversThePage());
  EXPECT_TRUE(navigator.hasWindowDialog());
  EXPECT_FALSE(navigator.isDialogOnTop()) << "the pages' own stack knows nothing of it";
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/splash"));

  navigator.replaceAll(QStringLiteral("/login"));
  EXPECT_TRUE(coversThePage()) << "replacing every page";
  navigator.push(new FocusTakingPage, QStringLiteral("/otp"));
  EXPECT_TRUE(coversThePage()) << "pushing a page";
  EXPECT_EQ(navigator.focusWidget(), barrier) << "the keys stay with the dialog";
  navigator.pushReplacementNamed(QStringLiteral("/home"));
  EXPECT_TRUE(coversThePage()) << "replacing the top page";
  QWidget* pageDialog = dialogCard();
  navigator.openDialog(pageDialog, {});
  EXPECT_TRUE(coversThePage()) << "a page's dialog opens beneath it";
  // The first pop closes the page's dialog and the second closes "/home", which leaves "/login".
  // The window's dialog takes no part in this count and has to be removed by its card.
  navigator.pop();
  navigator.pop();
  EXPECT_TRUE(coversThePage()) << "popping";
  EXPECT_EQ(navigator.routeNames(), QStringList{QStringLiteral("/login")});

  navigator.remove(card, QStringLiteral("closed"));
  EXPECT_FALSE(navigator.hasWindowDialog());
  EXPECT_FALSE(navigator.isShown(card));
  EXPECT_EQ(awaitTask(std::move(closed)).toString(), QStringLiteral("closed"));
  EXPECT_TRUE(navigator.topPage()->isVisible());
}
