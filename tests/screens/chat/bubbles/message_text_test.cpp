/*
 * Checks how a message's raw text becomes styled spans, links and emoji ranges, and when a long
 * text is cut. The emphasis table goes through parseMessage and is compared in the short notation
 * that describe writes, so one string shows both the text and its styles. The other tests check
 * the ranges, or the limits for collapsing, directly. Ranges are a start and a length in QString
 * units, which the tests turn back into text with mid.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "lists/message_text.h"

using message_text::Formatted;
using message_text::Range;
using message_text::Span;

namespace {

// A formatted text written out span by span: "[b:...]" bold, "[i:...]"
// italic, "[bi:...]" both, "[link:...]" a link, plain text as it is.
QString describe(const Formatted& formatted) {
  QString out;
  // Only text covered by a span reaches the result, so a gap, an overlap or a wrong order among
  // the spans shows up as a mismatch.
  for (const Span& span : formatted.spans) {
    const QString piece = formatted.text.mid(span.range.start, span.range.length);
    QString tag;
    // Bold is written before italic, so both ways of nesting the markers give the same "bi".
    if (span.bold) tag += QLatin1Char('b');
    if (span.italic) tag += QLatin1Char('i');
    if (span.link) tag = tag.isEmpty() ? QStringLiteral("link") : tag + QStringLiteral("+link");
    out += tag.isEmpty() ? piece : QLatin1Char('[') + tag + QLatin1Char(':') + piece + QLatin1Char(']');
  }
  return out;
}

struct FormatCase {
  const char* name;
  QString text;
  QString shown;
};

class Emphasis : public ::testing::TestWithParam<FormatCase> {};

}  // namespace

// Passing true asks for the whole text, which keeps the line limit out of these cases.
TEST_P(Emphasis, FindsMarkersAndLinksAndLeavesTheRestAsTyped) {
  EXPECT_EQ(describe(message_text::parseMessage(GetParam().text, true)), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Emphasis,
    ::testing::Values(FormatCase{"BoldStretchWithSpaces", "say *two words* now", "say [b:two words] now"},
                      FormatCase{"AsteriskBetweenDigits", "2*3 is 6", "2*3 is 6"},
                      FormatCase{"AsteriskUnderscore", "a *_word_* b", "a [bi:word] b"},
                      FormatCase{"UnderscoreAsterisk", "a _*word*_ b", "a [bi:word] b"},
                      FormatCase{"EmptyPairsStayAsTyped", "** and __", "** and __"},
                      FormatCase{"ThreeWordsJoinedByUnderscores", "one_two_three", "one[i:two]three"},
                      FormatCase{"NestedMarkersAddTheirKind", "*all _of_ it*", "[bi:all of it]"},
                      FormatCase{"UnpairedMarker", "a * b", "a * b"},
                      FormatCase{"LinkWithTrailingComma", "see https://example.com/a, then",
                                 "see [link:https://example.com/a,] then"},
                      FormatCase{"HttpLink", "at http://x.org/p?q=1", "at [link:http://x.org/p?q=1]"},
                      FormatCase{"UpperCaseSchemeIsNoLink", "HTTPS://EXAMPLE.COM", "HTTPS://EXAMPLE.COM"},
                      FormatCase{"EmphasisedHttpsIsALink", "*https://example.com*", "[b+link:https://example.com]"},
                      FormatCase{"EmphasisedHttpIsNot", "*http://example.com*", "[b:http://example.com]"},
                      FormatCase{"UnderscoresCutAnAddress", "https://a.com/x_y_z", "[link:https://a.com/x][i:y]z"},
                      FormatCase{"MarkupStaysAsTyped", "<b>hi</b> <img src=x> &amp;", "<b>hi</b> <img src=x> &amp;"},
                      FormatCase{"AnchorMarkupMakesNoLinkOfItsOwn", "<a href=\"javascript:x\">tap</a>",
                                 "<a href=\"javascript:x\">tap</a>"},
                      FormatCase{"EscapedLineBreak", "one\\ntwo", "one\ntwo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageText, LinksRunToTheNextWhiteSpaceOfAnyKind) {
  const QString text = QStringLiteral("a https://x.org/p\u00A0b http://y.org\tc");
  const QList<Range> links = message_text::linkRanges(text);
  // Stops the test on a wrong count, since the lines below index both entries. The ranges are 2
  // with length 15, ended by a no-break space, and 20 with length 12, ended by a tab.
  ASSERT_EQ(links.size(), 2);
  EXPECT_EQ(text.mid(links[0].start, links[0].length), QStringLiteral("https://x.org/p"));
  EXPECT_EQ(text.mid(links[1].start, links[1].length), QStringLiteral("http://y.org"));
}

namespace {

QString lines(int count, const QString& each = QStringLiteral("line")) {
  QStringList out;
  // Numbering the lines makes a cut in the wrong place visible, which equal lines would hide.
  for (int i = 1; i <= count; ++i) out << each + QString::number(i);
  return out.join(QLatin1Char('\n'));
}

struct SeeMoreCase {
  const char* name;
  std::optional<QString> text;
  bool seeMore;
};

class SeeMore : public ::testing::TestWithParam<SeeMoreCase> {};

}  // namespace

TEST_P(SeeMore, CollapsesOnlyPastTheLimits) {
  EXPECT_EQ(message_text::shouldShowSeeMore(GetParam().text), GetParam().seeMore);
}

// Both limits are inclusive: ten lines or 500 characters still fit, and one more of either is
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, SeeMore,
                         ::testing::Values(SeeMoreCase{"NoText", std::nullopt, false},
                                           SeeMoreCase{"TenLines", lines(10), false},
                                           SeeMoreCase{"ElevenLines", lines(11), true},
                                           SeeMoreCase{"FiveHundredCharacters", QString(500, QLatin1Char('a')), false},
                                           SeeMoreCase{"FiveHundredAndOne", QString(501, QLatin1Char('a')), true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageText, ACollapsedTextKeepsTenLinesAndADotLine) {
  const QString twelve = lines(12);
  EXPECT_EQ(message_text::parseMessage(twelve, false).text, lines(10) + QStringLiteral("\n..."));
  EXPECT_EQ(message_text::parseMessage(twelve, true).text, twelve);
  // Only the line count cuts: one long line stays whole.
  const QString longLine(501, QLatin1Char('x'));
  EXPECT_EQ(message_text::parseMessage(longLine, false).text, longLine);
}

TEST(MessageText, EmojiStretchesAreWholeGraphemes) {
  const QString wave = QStringLiteral("\U0001F44B\U0001F3FD");  // a waving hand with a skin tone
  const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
  const QString keycap = QStringLiteral("1\uFE0F\u20E3");
  const QString text = QStringLiteral("Hi ") + wave + family + QStringLiteral(" (c) \u00A9 ok ") + keycap;
  const QList<Range> emoji = message_text::emojiRanges(text);
  ASSERT_EQ(emoji.size(), 2);
  EXPECT_EQ(text.mid(emoji[0].start, emoji[0].length), wave + family);
  EXPECT_EQ(text.mid(emoji[1].start, emoji[1].length), keycap);
  // Digits and # can begin a keycap, but on their own they are ordinary text.
  EXPECT_TRUE(message_text::emojiRanges(QStringLiteral("plain 123 #")).isEmpty());
}
