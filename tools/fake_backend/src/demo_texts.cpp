/*
 * Holds the sample messages for the demo chats, sorted by what they exercise in a client, from
 * plain talk to links, emphasis, emoji, text direction, markup and length. Each list is built on
 * the first call, which C++ makes safe across threads, and kept until the program ends. Callers
 * get a constant reference to the one list and may keep it. Most lists are literals decoded by one
 * helper; the long ones are put together in code so that their lengths are exact.
 */
#include "demo_texts.h"

namespace fake::demo_texts {
namespace {
// Decoding as UTF-8 keeps emoji, Arabic and Hebrew whole. An emoji outside the basic plane takes
// two QChars, so a string's size can be larger than the number of signs seen.
QStringList fromUtf8(std::initializer_list<const char*> lines) {
  QStringList list;
  for (const char* line : lines) list.append(QString::fromUtf8(line));
  return list;
}
}  // namespace

// Mostly pairs of question and answer, so that taking them in order reads like a talk. One line
// holds a real line break, and another holds a backslash and a letter as typed, which is not the
// same thing.
const QStringList& everyday() {
  static const QStringList lines = fromUtf8({
      "Good morning! Did you see the latest build?",
      "Yes, it looks much faster now.",
      "Can we move the review to 3 pm?",
      "Sure, 3 pm works for me.",
      "I pushed the fixes for the login screen.",
      "Great, I will test them after lunch.",
      "The client liked the new colours.",
      "That is good news, thanks for sharing!",
      "Are we still on for Friday?",
      "Absolutely. I booked the room.",
      "Please send me the figures when you can.",
      "Sending them in a few minutes.",
      "Here is what I found:\nthe cache was never cleared.",
      "Nice catch 👍",
      "Lunch at the usual place?",
      "Count me in 🍜",
      "I am stuck in traffic, starting in ten minutes.",
      "No problem, we will wait.",
      "Who is presenting tomorrow?",
      "I can take the first half.",
      "The servers were slow last night, any idea why?",
      "A backup job ran at the same time. Moved it to 2 am.",
      "Thanks for the quick help today!",
      "Anytime 😊",
      "Let's keep the scope small for this release.",
      "Agreed, the rest can wait for the next sprint.",
      "Did anyone book the tickets?",
      "Done, the confirmation is in your mail.",
      "Can you review my pull request?",
      "On it.",
      "ok",
      "The stand-up is moved to 10:15 today.",
      "Coffee first ☕",
      "I left the charger in the meeting room, can you grab it?",
      "Got it, it's on your desk.",
      "Ping me when the deploy is done.",
      "Deployed. Watching the dashboards now.",
      "All green so far.",
      "Escaped breaks from an old app:\\nline two\\r\\nline three",
      "See you tomorrow!",
  });
  return lines;
}

// Covers a comma right after an address, a query with an ampersand, two addresses in one line,
// http beside https, a scheme in capitals and a fragment at the end.
const QStringList& links() {
  static const QStringList lines = fromUtf8({
      "The release notes are up: https://tavelo.example/releases/4.2",
      "Design file here https://design.tavelo.example/files/falcon?page=2&node=14, have a look",
      "Two links: https://docs.tavelo.example/api and http://status.tavelo.example",
      "HTTPS://LOUD.EXAMPLE/NOT-A-LINK in capitals stays plain text",
      "Booking: https://travel.example/trips/TRK-2041#details",
  });
  return lines;
}

// Stars and underscores alone, nested in both orders, and around a longer phrase. The cases with
// snake_case, 2*3*4 and bare ** or __ have markers that enclose nothing to be styled.
const QStringList& emphasis() {
  static const QStringList lines = fromUtf8({
      "This is *really important* for the demo",
      "Please read the _whole_ thread first",
      "*_Both at once_* and _*the other way*_",
      "snake_case_name keeps its first and last words plain",
      "2*3*4 is not bold, and ** or __ stay as typed",
      "*Bold with an _inner_ word* all in one",
  });
  return lines;
}

// Most of these signs consist of several code points and must not be split. The family is four
// people and three joiners, 11 QChars in all; the thumb has a skin tone, the flag of India two
// letters, and the keycap a digit with two marks.
const QStringList& emoji() {
  static const QStringList lines = fromUtf8({
      "🎉🎉🎉",
      "👍🏽",
      "Family trip! 👨‍👩‍👧‍👦🏖️",
      "Go team 🇮🇳🏏",
      "❤️",
      "😂😂 that meme",
      "Rainbow flag 🏳️‍🌈 and keycap 1️⃣",
  });
  return lines;
}

// Arabic and Hebrew, with digits, an emoji and Latin letters among them. The fifth line begins in
// English, so a client that goes by the first strong letter lays it out from left to right
// although it holds Hebrew words.
const QStringList& rightToLeft() {
  static const QStringList lines = fromUtf8({
      "مرحبا، كيف حالك اليوم؟",
      "شكراً جزيلاً على المساعدة 🌙",
      "שלום! מה שלומך?",
      "הפגישה נדחתה למחר בשעה 10",
      "The meeting is at מחר 10:00 in room ב-3",
      "سأرسل الملف PDF بعد قليل",
  });
  return lines;
}

// Shown as typed, these keep their angle brackets. The last line also shows escaping that is left
// out or done twice, since its &amp; would then turn into a bare & or grow longer.
const QStringList& markupLike() {
  static const QStringList lines = fromUtf8({
      "<b>not bold</b> and <i>not italic</i>",
      "<img src=\"https://tracker.example/pixel.png\"> should not load",
      "<a href=\"https://evil.example\">click</a> is just text",
      "1 < 2 && 3 > 2, &amp; stays &amp;",
  });
  return lines;
}

// The order is part of the content: the sixth line speaks of the jump from 1:59 to 3:00, so adding
// or moving a line would set the texts against the wrong times.
const QStringList& clockChange() {
  // In the order of the night's messages, from 00:30 to 23:50 local time.
  static const QStringList lines = fromUtf8({
      "Clocks go forward tonight, don't be late tomorrow!",
      "Still up? It's almost one.",
      "Yes, finishing the slides.",
      "Ten more minutes and the clocks jump.",
      "One hour less of sleep 😴",
      "Wait, my phone just jumped from 1:59 to 3:00 😅",
      "Going to bed now, really.",
      "Morning! Did everyone survive the time change?",
      "The calendar invites moved by an hour, please check yours.",
      "Meeting starts now, see you there.",
      "Long day. Good night!",
      "Last one before midnight: the report is done.",
  });
  return lines;
}

// Four texts, each with more than ten lines or more than 500 characters, just over what
// justShort() holds.
const QStringList& longTexts() {
  // A function called on the spot lets loops build the list while it is still initialised once and
  // constant afterwards.
  static const QStringList texts = [] {
    QStringList list;
    QStringList checklist{QStringLiteral("Release checklist for Friday:")};
    // Both %1 take the same number. With the heading this makes 14 lines.
    for (int i = 1; i <= 13; ++i) checklist.append(QStringLiteral("%1. Item number %1 is done ✅").arg(i));
    list.append(checklist.join(QLatin1Char('\n')));
    list.append(QString::fromUtf8(
        "Long story short: we spent the whole morning chasing a bug that only showed on the slowest laptop in the "
        "office, and it turned out that the list was rebuilding every row whenever a single message changed. Once "
        "we moved the layout out of the paint path and cached the heights, scrolling through ten thousand messages "
        "became smooth again, memory stayed flat, and the fan finally stopped spinning. I wrote everything down in "
        "the wiki, including the measurements before and after, so the next person who touches the message list "
        "knows what to look out for. Please read it before Monday's review, and add anything I missed, especially "
        "about the picture cache and the way we decode thumbnails off the main thread. Thanks, everyone! 🙏"));
    QStringList lines;
    for (int i = 1; i <= 12; ++i) lines.append(QStringLiteral("line %1").arg(i));
    list.append(lines.join(QLatin1Char('\n')));
    // A word of 480 letters with no place to break, then 21 more characters: 501 in total. A
    // shorter ending would bring it down to the 500 of justShort().
    list.append(QStringLiteral("%1 — %2").arg(QString(480, QLatin1Char('a')), QStringLiteral("end of a long word")));
    return list;
  }();
  return texts;
}

// The counterpart to longTexts(), right at the edge: exactly ten lines with no break after the
// last, and exactly 500 characters in one word. Change the two lists together, or the edge between
// them is lost.
const QStringList& justShort() {
  static const QStringList texts = [] {
    QStringList lines;
    for (int i = 1; i <= 10; ++i) lines.append(QStringLiteral("row %1").arg(i));
    return QStringList{lines.join(QLatin1Char('\n')), QString(500, QLatin1Char('x'))};
  }();
  return texts;
}

}  // namespace fake::demo_texts
