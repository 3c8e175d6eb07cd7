/*
 * Checks the list of chats in three respects: how a reload is reported to views, what text each
 * role gives for a row, and how times are ordered and shown. The reload tests load one list,
 * attach a recorder, load a second and compare the recorded steps with the expected ones.
 * Ordering, the time column and the initials are static functions, tested from tables without a
 * model. The time tables run once per time zone, since the column depends on the local clock.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>

#include "core/lists/model_signals.h"
#include "lists/chat_list_model.h"
#include "support/log_capture.h"
#include "support/qt_printers.h"
#include "support/zone_guard.h"

namespace {

chatModel chat(const QString& id, std::optional<QString> time = std::nullopt) {
  return chatModel{.chatId = id, .title = QStringLiteral("Chat ") + id, .lastMessageTime = std::move(time)};
}

// "a b c" -> chats a, b and c.
QList<chatModel> chats(const QString& ids) {
  // Skipping empty parts makes "" an empty list. Without it the split would yield one chat with an
  // empty id, and the FirstLoad and AllGone cases would not start or end empty.
  QList<chatModel> list;
  for (const QString& id : ids.split(QLatin1Char(' '), Qt::SkipEmptyParts)) list.append(chat(id));
  return list;
}

QString idsOf(const ChatListModel& model) {
  QStringList ids;
  for (int row = 0; row < model.rowCount(); ++row)
    ids.append(model.index(row).data(ChatListModel::ChatIdRole).toString());
  return ids.join(QLatin1Char(' '));
}

QString idsOf(const QList<chatModel>& list) {
  QStringList ids;
  for (const chatModel& c : list) ids.append(c.chatId.value_or(QStringLiteral("-")));
  return ids.join(QLatin1Char(' '));
}

// The steps are written as the recorder words them, with rows counted at the moment of each step.
// A move names the row the chat ends on: in "move 0->3" the first of four chats becomes the last,
// where Qt's own destination argument would be 4. The name becomes part of the test's name, so it
// must be unique and hold no spaces.
struct ReplaceCase {
  const char* name;
  QString before;
  QString after;
  QStringList steps;
};

class ChatListReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

}  // namespace

TEST_P(ChatListReplaceTest, ReportsOnlyWhatChanged) {
  const ReplaceCase& c = GetParam();
  ChatListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setChats(chats(c.before));
  // Attached after the first load, so that the steps of that load are not among those compared.
  ModelSignals recorded(model);

  model.setChats(chats(c.after));

  EXPECT_EQ(recorded.take(), c.steps);
  EXPECT_EQ(idsOf(model), c.after);
}

// Removals come first, then moves, then insertions, each counted on the list the earlier steps
// left. DroppedMovedAndAdded: "a b c d" loses row 1 and is "a c d", move 2->0 gives "d a c", and
// insert 1-1 gives "d n a c". Reversed: move 1->2 turns "a b c" into "a c b", then move 0->2 gives
// "c b a".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChatListReplaceTest,
    ::testing::Values(ReplaceCase{"Unchanged", "a b c", "a b c", {}},
                      ReplaceCase{"FirstLoad", "", "a b c", {"insert 0-2"}},
                      ReplaceCase{"AllGone", "a b c", "", {"remove 0-2"}},
                      ReplaceCase{"NewOnTop", "a b c", "n a b c", {"insert 0-0"}},
                      ReplaceCase{"OneDropped", "a b c d", "a c d", {"remove 1-1"}},
                      ReplaceCase{"MovedToTop", "a b c d", "c a b d", {"move 2->0"}},
                      ReplaceCase{"TopMovedDown", "a b c d", "b c d a", {"move 0->3"}},
                      ReplaceCase{"Swapped", "a b", "b a", {"move 0->1"}},
                      ReplaceCase{"Reversed", "a b c", "c b a", {"move 1->2", "move 0->2"}},
                      ReplaceCase{
                          "DroppedMovedAndAdded", "a b c d", "d n a c", {"remove 1-1", "move 2->0", "insert 1-1"}},
                      ReplaceCase{"NothingInCommon", "a b", "x y z", {"remove 0-1", "insert 0-2"}},
                      ReplaceCase{"RepeatedIdsMatchedInTurn", "a a b", "b a a", {"move 2->0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatListModel, ReportsAChangedRowAsAChangeOfThatRowOnly) {
  ChatListModel model;
  model.setChats(chats("a b c"));
  ModelSignals recorded(model);
  QList<chatModel> next = chats("c a b");
  // Chat a gets new content and also shifts from row 0 to row 1, because c moves above it. The
  // change is reported after the move and so names the new row.
  next[1] = next[1].copyWith({.lastMessage = QStringLiteral("hello"), .unreadCount = 2});

  model.setChats(next);

  EXPECT_EQ(recorded.take(), (QStringList{"move 2->0", "change 1-1"}));
  EXPECT_EQ(model.index(1).data(ChatListModel::LastMessageRole), QStringLiteral("hello"));
  EXPECT_EQ(model.index(1).data(ChatListModel::UnreadCountRole), 2);
}

TEST(ChatListModel, KeepsTheSelectionAndCurrentRowOnTheirChatOverAReload) {
  ChatListModel model;
  model.setChats(chats("a b c d"));
  QItemSelectionModel selection(&model);
  selection.setCurrentIndex(model.index(2), QItemSelectionModel::ClearAndSelect);
  const QPersistentModelIndex held(model.index(3));

  // Chat b goes, c moves up and n is added on top, which brings c from row 2 to 1. Chat d passes
  // through row 2 and is back on 3. Persistent indexes follow such row steps, whereas a model
  // reset would drop them together with the selection.
  model.setChats(chats("n c a d"));

  EXPECT_EQ(selection.currentIndex().data(ChatListModel::ChatIdRole), QStringLiteral("c"));
  ASSERT_EQ(selection.selectedIndexes().size(), 1);
  EXPECT_EQ(selection.selectedIndexes().first().row(), 1);
  EXPECT_EQ(held.row(), 3);
}

TEST(ChatListModel, TellsAScreenReaderTheLastMessageItsTimeAndTheUnreadCount) {
  ChatListModel model;
  model.setChats({chatModel{.chatId = QStringLiteral("g1"),
                            .title = QStringLiteral("book club"),
                            .lastMessage = QStringLiteral("see you"),
                            .lastMessageTime = QStringLiteral("2020-01-05T10:00:00Z"),
                            .unreadCount = 250},
                  chatModel{.chatId = QStringLiteral("u1"), .unreadCount = 1},
                  chatModel{.chatId = QStringLiteral("u2")}});
  const QModelIndex group = model.index(0);
  // Read from the model and not written out, because the text depends on the current date and the
  // local zone. It must not be empty, or its place in the description would go unchecked.
  const QString time = group.data(ChatListModel::TimeTextRole).toString();
  ASSERT_FALSE(time.isEmpty());
  EXPECT_EQ(group.data(Qt::DisplayRole), QStringLiteral("book club")) << "the title is the row's name";
  EXPECT_EQ(group.data(Qt::AccessibleDescriptionRole), QStringLiteral("see you, ") + time + ", 250 unread messages");
  // Parts that are absent leave no stray comma: this chat has no time, and the next one no unread
  // count either. A count of 1 takes the singular.
  EXPECT_EQ(model.index(1).data(Qt::AccessibleDescriptionRole), QStringLiteral("No messages yet, 1 unread message"));
  EXPECT_EQ(model.index(2).data(Qt::AccessibleDescriptionRole), QStringLiteral("No messages yet"));
}

TEST(ChatListModel, ShowsTheRowsTexts) {
  ChatListModel model;
  model.setChats({chatModel{.chatId = QStringLiteral("g1"),
                            .title = QStringLiteral("book club"),
                            .lastMessage = QStringLiteral("see you"),
                            .unreadCount = 250,
                            .chatType = QStringLiteral("GROUP"),
                            .image = QStringLiteral("/pics/g1.png"),
                            .mainImage = QStringLiteral("null")},
                  chatModel{.chatId = QStringLiteral("u1")}});
  const QModelIndex group = model.index(0);
  EXPECT_EQ(group.data(ChatListModel::ChatIdRole), QStringLiteral("g1"));
  EXPECT_EQ(group.data(ChatListModel::TitleRole), QStringLiteral("book club"));
  EXPECT_EQ(group.data(ChatListModel::LastMessageRole), QStringLiteral("see you"));
  EXPECT_EQ(group.data(ChatListModel::UnreadCountRole), 250);
  EXPECT_EQ(group.data(ChatListModel::IsGroupRole), true);
  EXPECT_EQ(group.data(ChatListModel::ImageRole), QStringLiteral("/pics/g1.png"));
  // The four letters "null" as an image path count as no image.
  EXPECT_EQ(group.data(ChatListModel::MainImageRole), QString());
  EXPECT_EQ(group.data(ChatListModel::InitialsRole), QStringLiteral("BC"));

  const QModelIndex bare = model.index(1);
  EXPECT_EQ(bare.data(ChatListModel::TitleRole), QStringLiteral("Unknown"));
  EXPECT_EQ(bare.data(ChatListModel::LastMessageRole), QStringLiteral("No messages yet"));
  EXPECT_EQ(bare.data(ChatListModel::UnreadCountRole), 0);
  EXPECT_EQ(bare.data(ChatListModel::IsGroupRole), false);
  EXPECT_EQ(bare.data(ChatListModel::TimeTextRole), QString());
  // A row is found by kind and id together. This chat has no chatType and counts as a USER chat,
  // so the same id asked for as a GROUP gives -1.
  EXPECT_EQ(model.rowOf({ChatType::USER, QStringLiteral("u1")}), 1);
  EXPECT_EQ(model.rowOf({ChatType::GROUP, QStringLiteral("u1")}), -1);
  EXPECT_EQ(model.rowOf({ChatType::USER, QStringLiteral("zz")}), -1);
}

namespace {

struct OrderCase {
  const char* name;
  // id=time pairs; "-" for no time.
  QList<std::pair<QString, std::optional<QString>>> input;
  QString expected;
};

class ChatOrderTest : public ::testing::TestWithParam<OrderCase> {};

const std::optional<QString> none = std::nullopt;

}  // namespace

TEST_P(ChatOrderTest, PutsTheNewestFirst) {
  QList<chatModel> input;
  for (const auto& [id, time] : GetParam().input) input.append(chat(id, time));
  EXPECT_EQ(idsOf(ChatListModel::newestFirst(input)), GetParam().expected);
}

// Times that parse come first, newest on top, then those that do not parse, then chats without a
// time; ties keep their input order. Zones count: 10:00+02:00 is 08:00 UTC and so older than
// 09:30Z, although its text reads later. An empty text belongs to the unparsable ones: in the last
// case a stays ahead of c, where a missing time would have put it behind.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatOrderTest,
    ::testing::Values(
        OrderCase{"Empty", {}, ""},
        OrderCase{"LatestFirst",
                  {{"a", "2024-03-01T10:00:00"}, {"b", "2024-03-02T09:00:00"}, {"c", "2024-02-28T23:59:59.999"}},
                  "b a c"},
        OrderCase{"MillisecondsCount", {{"a", "2024-03-01T10:00:00.001"}, {"b", "2024-03-01T10:00:00.002"}}, "b a"},
        OrderCase{"ZonesCompareAsInstants", {{"a", "2024-03-01T10:00:00+02:00"}, {"b", "2024-03-01T09:30:00Z"}}, "b a"},
        OrderCase{"MissingTimesLast", {{"a", none}, {"b", "2024-03-01T10:00:00"}, {"c", none}}, "b a c"},
        OrderCase{"UnparsableAfterValidBeforeMissing",
                  {{"a", none}, {"b", "yesterday"}, {"c", "2024-01-01T00:00:00"}, {"d", "2024-06-01T00:00:00"}},
                  "d c b a"},
        // Pairwise, "x" would be equal to both a and c while c is newer than a:
        // no consistent order exists that way, here the valid ones still sort.
        OrderCase{"UnparsableBetweenValidDoesNotBreakTheOrder",
                  {{"a", "2024-01-01T00:00:00"}, {"x", "not a time"}, {"c", "2024-05-01T00:00:00"}},
                  "c a x"},
        OrderCase{"EqualTimesKeepTheirOrder",
                  {{"a", "2024-03-01T10:00:00"}, {"b", "2024-03-01T10:00:00"}, {"c", "2024-03-01T10:00:00"}},
                  "a b c"},
        OrderCase{"UnparsableKeepTheirOrder", {{"b", "??"}, {"a", ""}, {"c", "soon"}}, "b a c"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChatListModel, LogsEachTimeThatDoesNotParse) {
  LogCapture log;
  // Three chats, one line: "soon" is reported once however often it is compared, and the absent
  // time of c is not an error.
  ChatListModel::newestFirst(
      {chat("a", QStringLiteral("soon")), chat("b", QStringLiteral("2024-01-01T00:00:00")), chat("c")});
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Sorting error: ")));
}

namespace {

// The service's form of a moment: UTC without a zone.
QString serviceTime(const QDateTime& moment) {
  return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

// If secondsBeforeNoon is set it wins and text is ignored. With both absent, formatTime gets no
// time at all, which is the None case; Empty passes a string that is present but empty.
struct TimeCase {
  const char* name;
  std::optional<QString> text;              // the service's text, or else
  std::optional<qint64> secondsBeforeNoon;  // the moment this long before noon
  QString expected;
};

class ChatTimeTest : public InEveryZone<TimeCase> {};

struct ZonedTimeCase {
  const char* name;
  QString text;
  PerZone expected;
};

class ChatTimeInTheZone : public InEveryZone<ZonedTimeCase> {};

}  // namespace

// Relative to a Wednesday noon on this computer's clock, in each zone; Los
// Angeles moved its clocks on the Sunday before, so "seven days" there is
// 7 x 24 hours, not seven calendar days.
TEST_P(ChatTimeTest, FormatsTheTimeColumn) {
  // Built in the test body from local date and time, so it is noon in the zone this run uses.
  const QDateTime noon(QDate(2024, 3, 13), QTime(12, 0));
  const TimeCase& c = tableCase();
  const std::optional<QString> time = c.secondsBeforeNoon ? serviceTime(noon.addSecs(-*c.secondsBeforeNoon)) : c.text;
  EXPECT_EQ(ChatListModel::formatTime(time, noon), c.expected);
}

// The local day of noon shows a clock time: 2 h 55 min earlier is 09:05 AM. Before that comes the
// weekday, as long as less than 7 x 24 hours have passed, so one minute short of the limit is
// still "Wednesday" and the limit itself is a date. Text that does not parse is shown as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatTimeTest,
    ::testing::Combine(everyTableZone(),
                       ::testing::Values(TimeCase{"None", std::nullopt, std::nullopt, ""},
                                         TimeCase{"Empty", QString(), {}, ""},
                                         TimeCase{"TodayMorning", {}, 2 * kHour + 55 * 60, "09:05 AM"},
                                         TimeCase{"ThreeDaysAgo", {}, 3 * kDay, "Sunday"},
                                         TimeCase{"AlmostSevenDaysAgo", {}, 7 * kDay - 60, "Wednesday"},
                                         TimeCase{"SevenDaysAgoExactly", {}, 7 * kDay, "06/Mar/2024"},
                                         TimeCase{"Unparsable", QStringLiteral("last week"), {}, "last week"})),
    zonedCaseName<TimeCase>);

// The service's times at 12:00 UTC on Wednesday 13 March 2024: a time without
// zone is UTC, and the column shows it on this computer's clock and calendar.
TEST_P(ChatTimeInTheZone, ShowsTheServiceTimeInTheLocalZone) {
  const QDateTime now = QDateTime::fromString(QStringLiteral("2024-03-13T12:00:00Z"), Qt::ISODate);
  EXPECT_EQ(ChatListModel::formatTime(tableCase().text, now), tableCase().expected.in(zone()));
}

// The three results are for UTC, Los Angeles (7 hours behind on that day) and Kolkata (5:30
// ahead). 20:00 UTC on the 12th is 1 PM on Tuesday in Los Angeles but 01:30 on the 13th in
// Kolkata, which makes it today there and gives a clock time. In the same way 18:30 UTC on 25
// December is midnight in Kolkata and already the 26th.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatTimeInTheZone,
    ::testing::Combine(
        everyTableZone(),
        ::testing::Values(
            ZonedTimeCase{"WithoutZone", "2024-03-13T07:00:00", {"07:00 AM", "12:00 AM", "12:30 PM"}},
            ZonedTimeCase{"WithZone", "2024-03-13T10:15:00Z", {"10:15 AM", "03:15 AM", "03:45 PM"}},
            ZonedTimeCase{"WithFraction", "2024-03-13T11:59:59.500", {"11:59 AM", "04:59 AM", "05:29 PM"}},
            ZonedTimeCase{"TodayOnlyInKolkata", "2024-03-12T20:00:00", {"Tuesday", "Tuesday", "01:30 AM"}},
            ZonedTimeCase{"YesterdayOnlyInLosAngeles", "2024-03-13T06:00:00", {"06:00 AM", "Tuesday", "11:30 AM"}},
            ZonedTimeCase{"SevenDaysLessAMinute", "2024-03-06T12:01:00", PerZone::everywhere("Wednesday")},
            ZonedTimeCase{"SevenDays", "2024-03-06T12:00:00", PerZone::everywhere("06/Mar/2024")},
            ZonedTimeCase{"ChristmasEvening", "2023-12-25T18:30:00", {"25/Dec/2023", "25/Dec/2023", "26/Dec/2023"}})),
    zonedCaseName<ZonedTimeCase>);

TEST(ChatListModel, InitialsComeFromTheFirstTwoWords) {
  // Words are split at blanks, tabs and line breaks alike, and leading blanks do not count as a
  // word. With no word at all the result is "?", never an empty string.
  const QList<std::pair<std::optional<QString>, QString>> cases = {
      {QStringLiteral("ann marie lee"), QStringLiteral("AM")},
      {QStringLiteral("  z  "), QStringLiteral("Z")},
      {QStringLiteral("Bo\t\nChan"), QStringLiteral("BC")},
      {QStringLiteral("   "), QStringLiteral("?")},
      {QString(), QStringLiteral("?")},
      {std::nullopt, QStringLiteral("?")}};
  for (const auto& [title, initials] : cases)
    EXPECT_EQ(ChatListModel::getInitialsFromTitle(title), initials)
        << title.value_or(QStringLiteral("<none>")).toStdString();
}
