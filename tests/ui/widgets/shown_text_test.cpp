// A text from outside is shown as a bounded prefix, cut between whole
// characters: a service message of 50 MB laid out whole froze the window for
// minutes.
#include <gtest/gtest.h>

#include <QLabel>

#include "shown_window.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/eliding_label.h"
#include "widgets/message_dialog.h"
#include "widgets/page_bar.h"
#include "widgets/shown_text.h"
#include "widgets/snack_bar.h"

namespace {

// Counted in UTF-16 code units, as QString counts its size, and without the ellipsis: a text that
// was cut can be kShownLimit + 1 units long.
constexpr int kShownLimit = shown_text::kMaximumLength;
const QString kEllipsis = QStringLiteral("…");

// 50 MB of a service's "message": "x" after "x".
const QString& fiftyMegabyteMessage() {
  // Built at the first call and handed out by reference, so the 100 MB it takes as UTF-16 is
  // filled once for all the tests.
  static const QString text(50 * 1000 * 1000, QLatin1Char('x'));
  return text;
}

QString repeated(const QString& unit, int times) { return unit.repeated(times); }

using ShownTextTest = ShownWindowTest<>;

}  // namespace

TEST(ShownText, AShortTextStaysWholeAndALongOneIsCutBetweenWholeCharacters) {
  const QString family = QString::fromUtf8("👨‍👩‍👧‍👦");  // 11 code units, one character
  const QString flag = QString::fromUtf8("🇮🇳");                           // two regional indicators
  const QString marked = QString::fromUtf8("e\u0301\u0302");
  struct Case {
    const char* what;
    QString text;
    QString shown;
  };
  // Each row is an input and the exact text expected. The family starts 5 units before the limit
  // and takes 11, so it would end 6 past it and goes as a whole. The flag takes 4 units and starts
  // 1 before the limit, so it goes too. The marked e takes 3 and starts 2 before. The row of flags
  // up to the cut needs a limit divisible by 4; otherwise a part of "tail" would still fit.
  const Case cases[] = {
      {"empty", QString(), QString()},
      {"at the limit", repeated("a", kShownLimit), repeated("a", kShownLimit)},
      {"one past it", repeated("a", kShownLimit + 1), repeated("a", kShownLimit) + kEllipsis},
      {"a family across the cut", repeated("a", kShownLimit - 5) + family + "tail",
       repeated("a", kShownLimit - 5) + kEllipsis},
      {"a flag across the cut", repeated("a", kShownLimit - 1) + flag + flag,
       repeated("a", kShownLimit - 1) + kEllipsis},
      {"flags up to the cut", repeated(flag, kShownLimit / 4) + "tail", repeated(flag, kShownLimit / 4) + kEllipsis},
      {"marks across the cut", repeated("a", kShownLimit - 2) + marked + "tail",
       repeated("a", kShownLimit - 2) + kEllipsis},
      // One character longer than the limit is cut inside, never inside a surrogate pair.
      {"one endless character", "a" + repeated(QString::fromUtf8("\u0301"), kShownLimit * 2),
       "a" + repeated(QString::fromUtf8("\u0301"), kShownLimit - 1) + kEllipsis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(shown_text::bounded(c.text), c.shown);
    // A cut text can be one unit over the limit because of its ellipsis, and a text may be bounded
    // by a caller and again by a widget, so a second pass must not take anything more.
    EXPECT_EQ(shown_text::bounded(c.shown), c.shown) << "bounding twice changes nothing";
  }
}

TEST_F(ShownTextTest, ANoticeBuiltFromA50MegabyteMessageHoldsABoundedText) {
  const QString expected = fiftyMegabyteMessage().left(kShownLimit) + kEllipsis;
  // Checked before anything is shown: a text shown whole would hold the test up for minutes.
  SnackBarNotice built = SnackBarNotice::of(NoticeKind::Failure, fiftyMegabyteMessage());
  ASSERT_EQ(built.message, expected);
  SnackBarNotice direct;
  // Assigning the field goes round SnackBarNotice::of, so this notice checks that the label is
  // bounded whichever way the text came in.
  direct.message = fiftyMegabyteMessage();

  for (SnackBarNotice* notice : {&built, &direct}) {
    showSnackBar(&window, *notice);
    SnackBarMessenger* messenger = SnackBarMessenger::of(&window);
    ASSERT_NE(messenger->current(), nullptr);
    const QLabel* label = messenger->current()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), expected);
    // Both notices go to the same window's messenger. Without this the second would wait behind
    // the first, and current() would still be the first one's bar.
    messenger->clear();
  }
}

TEST_F(ShownTextTest, DialogsAndTitlesOfA50MegabyteTextHoldABoundedText) {
  const QString expected = fiftyMegabyteMessage().left(kShownLimit) + kEllipsis;
  auto* message = new MessageDialog(fiftyMegabyteMessage(), fiftyMegabyteMessage(), &window);
  ASSERT_EQ(message->textLabel()->text(), expected);
  // Goes through the labels at any depth, so the ones the test has no accessor for are held to the
  // limit too. The + 1 is the ellipsis.
  for (const QLabel* label : message->findChildren<QLabel*>()) EXPECT_LE(label->text().size(), kShownLimit + 1);

  auto* action =
      new CustomActionDialog(fiftyMegabyteMessage(), fiftyMegabyteMessage(), QStringLiteral("OK"), {}, &window);
  ASSERT_EQ(action->titleLabel()->text(), expected);
  for (const QLabel* label : action->findChildren<QLabel*>()) EXPECT_LE(label->text().size(), kShownLimit + 1);

  ElidingLabel line;
  line.setFullText(fiftyMegabyteMessage());
  // The full text a label reports is the bounded one, not the 50 MB it was given.
  EXPECT_EQ(line.fullText(), expected);
  PageBar bar(fiftyMegabyteMessage());
  EXPECT_EQ(bar.titleLabel()->text(), expected);
  // The constructor and the setter are separate ways in, and each has to bound the title.
  bar.setTitle(fiftyMegabyteMessage());
  EXPECT_EQ(bar.titleLabel()->text(), expected);
}
