/*
 * Checks the page that tells when a message was sent, delivered, read and edited. The date table
 * calls the formatting rule directly, without a page, and repeats it in several time zones. The
 * page tests open the screen above a plain widget in a Navigator and read its labels by object
 * name, mostly for the message built by fullMessage(). The screenshot tests draw that same message
 * at several widths, light and dark. The look is shared by the whole process, so it is applied
 * before a page is built and set back to light afterwards; otherwise later tests would inherit it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "chat/info/message_info_screen.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "support/await.h"
#include "support/screenshot.h"
#include "support/zone_guard.h"

namespace {

struct DateCase {
  const char* name;
  // No value and an empty string are separate inputs with the same result, "Not available".
  std::optional<QString> text;
  QString shown;
};

// The page converts nothing to this computer's zone: the same in every zone.
class MessageInfoDate : public InEveryZone<DateCase> {};

// The lines of the page, top to bottom: section titles, tile titles and values.
QStringList shownLines(const MessageInfoScreen& screen) {
  QStringList lines;
  // findChildren() follows the tree of objects, not positions on the screen. The lines come out
  // top to bottom only as long as the page's widgets stand in that order in the tree.
  for (const QLabel* label : screen.findChildren<QLabel*>()) {
    const QString name = label->objectName();
    // Picks by object name, so the message's own text and other labels, such as a title in the
    // bar, stay out of the list.
    if (name == QLatin1String("messageInfoSection") || name == QLatin1String("messageInfoTileTitle") ||
        name == QLatin1String("messageInfoTileValue"))
      lines.append(label->text());
  }
  return lines;
}

messageModel fullMessage() {
  // The times mix the forms with and without Z on purpose: both must show the clock as written.
  // The text holds a backslash followed by n, not a real line break, and tags that must not be
  // taken for markup. Fields not named here keep their defaults.
  return messageModel{.messageId = 41,
                      .senderId = QStringLiteral("7"),
                      .storedMessageText = QStringLiteral("See you at <b>noon</b>\\nby the gate"),
                      .sentTime = QStringLiteral("2024-03-05T14:07:09"),
                      .deliveredTime = QStringLiteral("2024-03-05T14:08:00Z"),
                      .readTime = QStringLiteral("2024-03-06T00:15:00.250Z"),
                      .messageType = QStringLiteral("TEXT"),
                      .isModified = true,
                      .modifiedTime = QStringLiteral("2024-03-05T23:59:00")};
}

class MessageInfoPage : public ::testing::Test {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    navigator.resize(375, 812);
    // A plain widget takes the conversation's place, so the depth is 1 before the information page
    // opens and there is a route to come back to.
    navigator.push(new QWidget, QStringLiteral("/user_chat"));
    navigator.show();
  }
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }

  MessageInfoScreen* open(const messageModel& message) {
    openMessageInfo(&navigator, message);
    // Null when the top page is of another kind, for instance when nothing was opened; the tests
    // assert on it before using it.
    return qobject_cast<MessageInfoScreen*>(navigator.topPage());
  }

  Navigator navigator;
};

}  // namespace

TEST_P(MessageInfoDate, ShowsTheTimeAsTheMessageCarriesIt) {
  EXPECT_EQ(MessageInfoScreen::formatDate(tableCase().text), tableCase().shown);
}

// Each of the twelve cases runs in each zone. An offset is turned into UTC, so 14:07 at +05:30
// shows as 08:37 AM, while a time without a zone keeps its clock: 00:07 becomes 12:07 AM. What is
// no real date, such as 30 February, comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rule, MessageInfoDate,
    ::testing::Combine(
        everyTableZone(),
        ::testing::Values(
            DateCase{"Absent", std::nullopt, QStringLiteral("Not available")},
            DateCase{"Empty", QString(), QStringLiteral("Not available")},
            DateCase{"ZoneLessIsNotConverted", QStringLiteral("2024-03-05T14:07:09"),
                     QStringLiteral("05 Mar 2024 \u2022 02:07 PM")},
            DateCase{"ZoneLessWithFraction", QStringLiteral("2024-03-05T00:07:09.123"),
                     QStringLiteral("05 Mar 2024 \u2022 12:07 AM")},
            DateCase{"ZoneLessWithBlank", QStringLiteral("2024-12-25 09:30:00"),
                     QStringLiteral("25 Dec 2024 \u2022 09:30 AM")},
            // 02:30 does not exist on this day in Central Europe; the clock still shows as written.
            DateCase{"ZoneLessInsideADaylightSavingGap", QStringLiteral("2024-03-31T02:30:00"),
                     QStringLiteral("31 Mar 2024 \u2022 02:30 AM")},
            DateCase{"ZoneLessInsideTheGapInLosAngeles", QStringLiteral("2024-03-10T02:30:00"),
                     QStringLiteral("10 Mar 2024 \u2022 02:30 AM")},
            DateCase{"UtcShowsTheUtcClock", QStringLiteral("2024-03-05T23:30:00Z"),
                     QStringLiteral("05 Mar 2024 \u2022 11:30 PM")},
            DateCase{"AnOffsetIsReadAsUtc", QStringLiteral("2024-03-05T14:07:00+05:30"),
                     QStringLiteral("05 Mar 2024 \u2022 08:37 AM")},
            DateCase{"DateOnly", QStringLiteral("2024-07-01"), QStringLiteral("01 Jul 2024 \u2022 12:00 AM")},
            DateCase{"UnparsableAsItCame", QStringLiteral("yesterday at noon"), QStringLiteral("yesterday at noon")},
            DateCase{"ImpossibleDateAsItCame", QStringLiteral("2024-02-30T10:00:00"),
                     QStringLiteral("2024-02-30T10:00:00")})),
    zonedCaseName<DateCase>);

TEST_F(MessageInfoPage, ShowsTheTextAndEverySectionOfAnEditedMessage) {
  MessageInfoScreen* screen = open(fullMessage());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/message_info"));
  const auto* text = screen->findChild<QLabel*>(QStringLiteral("messageInfoText"));
  ASSERT_NE(text, nullptr);
  // The shown text: escaped line breaks made real, markup left as typed.
  EXPECT_EQ(text->text(), QStringLiteral("See you at <b>noon</b>\nby the gate"));
  // The text alone would not show the difference: a QLabel left to guess the format would take the
  // tags for markup and draw "noon" in bold, while text() still returned the same string.
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  // Four sections of three lines each: section title, tile title, value. Seconds and fractions are
  // dropped, so 00:15:00.250Z shows as 12:15 AM.
  EXPECT_EQ(shownLines(*screen),
            (QStringList{"Sent", "Sent at", QStringLiteral("05 Mar 2024 \u2022 02:07 PM"), "Delivered", "Delivered at",
                         QStringLiteral("05 Mar 2024 \u2022 02:08 PM"), "Read", "Read at",
                         QStringLiteral("06 Mar 2024 \u2022 12:15 AM"), "Edited", "Modified at",
                         QStringLiteral("05 Mar 2024 \u2022 11:59 PM")}));
}

TEST_F(MessageInfoPage, AMessageNotDeliveredReadOrEditedSaysSo) {
  MessageInfoScreen* screen = open(messageModel{.messageId = 9, .sentTime = QStringLiteral("2024-03-05T14:07:09Z")});
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("messageInfoText"))->text(), QString());
  // A missing delivery or reading keeps its section, with a Status tile in place of the time. A
  // message that was not modified has no Edited section at all, so there are nine lines and not
  // twelve.
  EXPECT_EQ(shownLines(*screen),
            (QStringList{"Sent", "Sent at", QStringLiteral("05 Mar 2024 \u2022 02:07 PM"), "Delivered", "Status",
                         "Not delivered yet", "Read", "Status", "Not seen yet"}));
}

TEST_F(MessageInfoPage, ModifiedWithoutATimeShowsNotAvailable) {
  MessageInfoScreen* screen = open(messageModel{.messageId = 9, .isModified = true});
  ASSERT_NE(screen, nullptr);
  const QStringList lines = shownLines(*screen);
  ASSERT_EQ(lines.size(), 12);
  EXPECT_EQ(lines.mid(9), (QStringList{"Edited", "Modified at", "Not available"}));
  EXPECT_EQ(lines.at(2), QStringLiteral("Not available"));
}

TEST_F(MessageInfoPage, OpensOnTheNavigatorOfTheConversationsPage) {
  QWidget* conversation = navigator.topPage();
  // Neither the navigator nor a page itself, only a widget inside one: the opening function has to
  // find the navigator from there.
  auto* insideIt = new QWidget(conversation);
  openMessageInfo(insideIt, fullMessage());
  EXPECT_EQ(navigator.depth(), 2);
  auto* screen = qobject_cast<MessageInfoScreen*>(navigator.topPage());
  ASSERT_NE(screen, nullptr);
  // Compares the whole message, so a field lost on the way to the page would show.
  EXPECT_EQ(screen->message(), fullMessage());
}

TEST_F(MessageInfoPage, TheBackArrowClosesThePage) {
  MessageInfoScreen* screen = open(fullMessage());
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(navigator.depth(), 2);
  QTest::mouseClick(screen->backButton(), Qt::LeftButton);
  EXPECT_EQ(navigator.depth(), 1);
  // The route's name shows that the conversation's page is on top again, which the depth alone
  // would not prove.
  EXPECT_EQ(navigator.currentRouteName(), QStringLiteral("/user_chat"));
}

namespace {

struct Look {
  int width;
  bool dark;
};

class MessageInfoScreenshots : public ::testing::TestWithParam<Look> {};

// Gives names such as "375_dark". The width and the look together keep them unique, as the test
// names must be.
std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

}  // namespace

TEST_P(MessageInfoScreenshots, ThePage) {
  RootAppearance::instance().apply(GetParam().dark, 1.0);
  Navigator navigator;
  navigator.resize(GetParam().width, 720);
  navigator.push(new QWidget, QStringLiteral("/user_chat"));
  navigator.show();
  openMessageInfo(&navigator, fullMessage());
  // Lets the pending layout and paint events run, so that the picture shows the finished page.
  QCoreApplication::processEvents();
  const std::optional<Screenshot> shot =
      saveScreenshot(&navigator, QStringLiteral("message_info_%1_%2")
                                     .arg(GetParam().width)
                                     .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light")));
  // Fatal, because the colours below are read through the optional.
  ASSERT_TRUE(isAPicture(shot));
  // The bar's own colour at its corner, the page's below it.
  EXPECT_EQ(shot->colourAt({2, 2}), GetParam().dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white));
  // With a window 720 high, y = 700 lies 20 pixels above the lower edge, and x = 2 keeps clear of
  // the page's content.
  EXPECT_EQ(shot->colourAt({2, 700}), AppTheme::backgroundColor(GetParam().dark));
  RootAppearance::instance().apply(false, 1.0);
}

// The widths 768 and 769, and 1024 and 1025, are neighbours, so a layout that changes just past
// 768 or 1024 is pictured on both sides of the step.
INSTANTIATE_TEST_SUITE_P(Looks, MessageInfoScreenshots,
                         ::testing::Values(Look{375, false}, Look{375, true}, Look{768, false}, Look{768, true},
                                           Look{769, false}, Look{769, true}, Look{1024, false}, Look{1024, true},
                                           Look{1025, false}, Look{1025, true}, Look{1600, false}, Look{1600, true}),
                         lookName);
