/*
 * Pins down, mostly through tables of input and expected text, how a chat bubble words its file
 * size, file kind, time, day and quote. A table row becomes a test parameter: the test hands the
 * row's input to a bubble_rules or MessageListModel function and compares the result. Sent times
 * count as UTC but are shown in the local zone, so the tests that depend on a zone run through
 * InEveryZone or hold a ZoneGuard. The last DateSeparator test goes through the list model, to
 * show that its day chips follow the same local days as the labels.
 */
#include <gtest/gtest.h>

#include "lists/bubble_rules.h"
#include "lists/message_list_model.h"
#include "records/message_model.h"
#include "support/zone_guard.h"

namespace {

struct SizeCase {
  qint64 bytes;
  QString text;
};

class FileSize : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

TEST_P(FileSize, UsesOneDecimalFromAKilobyte) {
  EXPECT_EQ(bubble_rules::formatFileSize(GetParam().bytes), GetParam().text);
}

// The unit is picked from the raw byte count, before rounding: 1048575 / 1024 is 1023.999, which
// prints as 1024.0 KB and does not roll over to 1.0 MB. Five gibibytes still come out in MB, as 5
// * 1024 = 5120.0. The LL suffix matters, since 5 << 30 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSize,
                         ::testing::Values(SizeCase{0, "0 B"}, SizeCase{1023, "1023 B"}, SizeCase{1024, "1.0 KB"},
                                           SizeCase{1536, "1.5 KB"}, SizeCase{1048575, "1024.0 KB"},
                                           SizeCase{1048576, "1.0 MB"}, SizeCase{5LL << 30, "5120.0 MB"}));

namespace {

struct ExtensionCase {
  // Becomes part of the test's name through the lambda at the table's end, so it must be unique
  // within the table and hold only letters, digits or underscores.
  const char* name;
  messageModel message;
  QString extension;
};

class FileExtension : public ::testing::TestWithParam<ExtensionCase> {};

}  // namespace

TEST_P(FileExtension, ComesFromTheNameThenTheAddressThenTheKind) {
  EXPECT_EQ(bubble_rules::fileExtension(GetParam().message), GetParam().extension);
}

// A dot in the name settles the extension even with nothing after it, so "notes." gives an empty
// text and not FILE. In an address the query is left out (b.Pdf?x=1 gives PDF), and the dot in the
// host does not count, so /a/b falls through to FILE. Fields a row does not name keep their
// defaults, which is how "Nothing" tests an empty message.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileExtension,
    ::testing::Values(
        ExtensionCase{"SeveralDots", {.fileName = "report.final.v2.docx"}, "DOCX"},
        ExtensionCase{"EndsWithADot", {.fileName = "notes."}, ""},
        ExtensionCase{"FromTheAddress", {.fileName = "scan", .filePath = "https://files.example/a/b.Pdf?x=1"}, "PDF"},
        ExtensionCase{"AddressWithoutDot", {.fileName = "scan", .filePath = "https://files.example/a/b"}, "FILE"},
        ExtensionCase{"PdfKind", {.messageType = "FILE", .fileMimeType = "application/pdf"}, "PDF"},
        ExtensionCase{"ImageKind", {.messageType = "IMAGE"}, "IMAGE"},
        ExtensionCase{"MessageType", {.messageType = "audio"}, "AUDIO"}, ExtensionCase{"Nothing", {}, "FILE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileIcon, FollowsTheKindThenTheName) {
  // The flags are PDF first, then image. PDF wins when both are set, and either one outranks the
  // .docx in the name.
  EXPECT_EQ(bubble_rules::fileIcon("a.docx", true, true).file, QStringLiteral("pdf.svg"));
  EXPECT_EQ(bubble_rules::fileIcon("a.docx", false, true).file, QStringLiteral("image.svg"));
  // With both flags off the extension decides, whatever its letter case; a name without one gets
  // the general document icon.
  EXPECT_EQ(bubble_rules::fileIcon("A.DOC", false, false).file, QStringLiteral("word.svg"));
  EXPECT_EQ(bubble_rules::fileIcon("a.xlsx", false, false).file, QStringLiteral("excel.svg"));
  EXPECT_EQ(bubble_rules::fileIcon("a.ppt", false, false).file, QStringLiteral("powerpoint.svg"));
  EXPECT_EQ(bubble_rules::fileIcon("Document", false, false).file, QStringLiteral("document.svg"));
  EXPECT_EQ(bubble_rules::fileIcon("x.pdf", true, false).fallbackColor, QColor::fromRgba(0xFFE16B6B));
}

TEST(WindowSizes, FollowTheWidthClasses) {
  // 768 still belongs to the narrowest class, and one pixel more moves to the next factor.
  EXPECT_DOUBLE_EQ(bubble_rules::windowTextFactor(768), 1.0);
  EXPECT_DOUBLE_EQ(bubble_rules::windowTextFactor(769), 1.1);
  EXPECT_DOUBLE_EQ(bubble_rules::windowTextFactor(1025), 1.2);
  // Here the limit belongs to the wider class: 1200 already gives 0.6, while 1199 still gives 0.7.
  // The chip shrinks as the window widens, the reverse of the text factor above.
  EXPECT_DOUBLE_EQ(16 * bubble_rules::dateChipFactor(1200), 9.6);
  EXPECT_DOUBLE_EQ(16 * bubble_rules::dateChipFactor(1199), 11.2);
  EXPECT_DOUBLE_EQ(16 * bubble_rules::dateChipFactor(799), 12.8);
}

namespace {

struct TimeCase {
  const char* name;
  std::optional<QString> sent;
  // The expected text for each zone, in the order UTC, Los Angeles, then a zone five and a half
  // hours ahead of UTC.
  PerZone time;
};

class TimeText : public InEveryZone<TimeCase> {};

}  // namespace

TEST_P(TimeText, ReadsTheSentTimeAsUtcAndShowsItLocally) {
  EXPECT_EQ(MessageListModel::formatMessageTime(tableCase().sent), tableCase().time.in(zone()));
}

// Combine runs each row once in each zone. For "MidnightHour", 18:35 UTC is 10:35 AM eight hours
// behind, and 00:05 the next day in the zone ahead, written as 12:05 AM. Times with a Z, without
// one, or with milliseconds all count as UTC. A text that cannot be read as a time comes back
// unchanged, so its result is the same in each zone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeText,
    ::testing::Combine(
        everyTableZone(),
        ::testing::Values(TimeCase{"None", std::nullopt, PerZone::everywhere("")},
                          TimeCase{"Empty", "", PerZone::everywhere("")},
                          TimeCase{"MidnightHour", "2024-03-04T18:35:00", {"6:35 PM", "10:35 AM", "12:05 AM"}},
                          TimeCase{"Noon", "2024-03-04T07:00:00Z", {"7:00 AM", "11:00 PM", "12:30 PM"}},
                          TimeCase{"Evening", "2024-03-04T15:37:00.123", {"3:37 PM", "7:37 AM", "9:07 PM"}},
                          TimeCase{"Morning", "2024-03-04T03:30:00", {"3:30 AM", "7:30 PM", "9:00 AM"}},
                          // After Los Angeles moved its clocks on 10 March: seven hours behind.
                          TimeCase{"SummerTime", "2024-03-11T12:00:00", {"12:00 PM", "5:00 AM", "5:30 PM"}},
                          TimeCase{"NumericOffsetDoesNotRead", "2024-03-04T10:00:00+02:00",
                                   PerZone::everywhere("2024-03-04T10:00:00+02:00")},
                          TimeCase{"Garbage", "yesterday", PerZone::everywhere("yesterday")})),
    zonedCaseName<TimeCase>);

TEST(DateSeparator, CountsCalendarDaysAcrossADaylightSavingChange) {
  // In Berlin, 31 March 2024 has 23 hours: its midnight lies 23 hours before the next one.
  const ZoneGuard zone("Europe/Berlin");
  const QDate today(2024, 4, 1);
  // Noon in Berlin on the day before. The two local midnights are only 23 hours apart, so counting
  // full 24-hour stretches between them would give zero days and the label TODAY.
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-03-31T10:00:00"), today),
            QStringLiteral("YESTERDAY"));
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-03-31T22:30:00"), today),
            QStringLiteral("TODAY"));  // 00:30 on 1 April in Berlin
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-03-30T10:00:00"), today),
            QStringLiteral("30/Mar/2024"));
  // The autumn change: 27 October 2024 has 25 hours.
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-10-27T10:00:00"), QDate(2024, 10, 28)),
            QStringLiteral("YESTERDAY"));
}

TEST(DateSeparator, LabelsByTheLocalDay) {
  // Etc names carry the POSIX sign, so minus means ahead of UTC. The guard needs a name: an
  // unnamed temporary would put the old zone back at the end of this statement.
  const ZoneGuard zone("Etc/GMT-2");  // two hours ahead of UTC
  const QDate today(2024, 3, 5);
  // 23:30 UTC on the 4th is 1:30 on the 5th here, so the label has to come from the converted day
  // and not from the date in the text.
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-03-04T23:30:00"), today),
            QStringLiteral("TODAY"));
  EXPECT_EQ(MessageListModel::formatMessageTime(QStringLiteral("2024-03-04T23:30:00")), QStringLiteral("1:30 AM"));
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("2024-03-06T08:00:00"), today),
            QStringLiteral("6/Mar/2024"));  // tomorrow: a computer clock that is behind
  // A missing time gives no label, while an unreadable one is shown as it came.
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>(), today), QString());
  EXPECT_EQ(bubble_rules::formatDateForSeparator(std::optional<QString>("soon"), today), QStringLiteral("soon"));
}

TEST(DateSeparator, TheModelPutsAChipAboveEachNewLocalDayAcrossTheChange) {
  const ZoneGuard zone("Europe/Berlin");
  MessageListModel model(ChatStreamService::instance());  // fed directly, the hub stays quiet
  MessageList list;
  const QStringList times = {"2024-03-30T21:00:00", "2024-03-30T22:30:00", "2024-03-31T21:30:00",
                             "2024-03-31T22:30:00"};
  for (int i = 0; i < times.size(); ++i)
    list.append(std::make_shared<messageModel>(messageModel{.messageId = i + 1, .sentTime = times[i]}));
  model.setMessages(list);
  QList<QDate> chips;
  // A row that opens no new day yields an invalid QDate, and two invalid dates compare equal, so
  // the list below also checks where no chip appears. The last two messages share a UTC date but
  // not a Berlin one, and each gets its chip.
  for (int row = 0; row < model.rowCount(); ++row)
    chips.append(model.index(row).data(MessageListModel::DateSeparatorDayRole).toDate());
  // 22:00 on the 30th, 23:30 on the 30th, 23:30 on the 31st (summer time), 00:30 on 1 April.
  EXPECT_EQ(chips, (QList<QDate>{QDate(2024, 3, 30), QDate(), QDate(2024, 3, 31), QDate(2024, 4, 1)}));
}

namespace {

struct QuoteCase {
  const char* name;
  messageModel message;
  QString sender;
  QString line;
  QString icon;
};

class Quote : public ::testing::TestWithParam<QuoteCase> {};

}  // namespace

// The sender, line and icon are worked out separately from the same message, so one missing field
// sets off only its own fallback.
TEST_P(Quote, ShowsTheQuotedMessageOrItsFallbacks) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(bubble_rules::quoteSender(c.message), c.sender);
  EXPECT_EQ(bubble_rules::quoteLine(c.message), c.line);
  EXPECT_EQ(bubble_rules::quoteIcon(c.message), c.icon);
}

// The line is the quoted text with line breaks turned into spaces, else the file name from the
// path, else "Media". File names stand between U+2068 and U+2069, which keep their writing
// direction from affecting the text around them; the override U+202E inside a name is dropped. The
// type is matched with its case, so "image" gets the general file icon, whereas the .PDF ending is
// recognised in capitals.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quote,
    ::testing::Values(
        QuoteCase{"Text",
                  {.replyToSenderName = "Ann", .replyToMessageText = "two\nlines", .replyToMessageType = "TEXT"},
                  "Ann",
                  "two lines",
                  ""},
        QuoteCase{"PictureWithoutText",
                  {.replyToSenderName = "", .replyToMessageType = "IMAGE", .replyToFilePath = "/up/a/beach.jpg"},
                  "Unknown",
                  "\u2068beach.jpg\u2069",
                  "image"},
        QuoteCase{"PdfPath",
                  {.replyToMessageType = "FILE", .replyToFilePath = "/x/Report.PDF"},
                  "Unknown",
                  "\u2068Report.PDF\u2069",
                  "picture_as_pdf"},
        // A quoted file's name keeps no override and stands isolated.
        QuoteCase{"OverriddenName",
                  {.replyToMessageType = "FILE", .replyToFilePath = "/x/\u202Egpj.exe"},
                  "Unknown",
                  "\u2068gpj.exe\u2069",
                  "insert_drive_file"},
        QuoteCase{"NeitherTextNorPath",
                  {.replyToSenderName = "Bo", .replyToMessageType = "FILE"},
                  "Bo",
                  "Media",
                  "insert_drive_file"},
        QuoteCase{"TypeComparedAsStored",
                  {.replyToMessageText = "hi", .replyToMessageType = "image"},
                  "Unknown",
                  "hi",
                  "insert_drive_file"},
        QuoteCase{"NoType", {.replyToMessageText = "hi"}, "Unknown", "hi", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SenderName, FallsBackToUnknownUser) {
  EXPECT_EQ(bubble_rules::senderName({.userFullName = "Ann Lee"}), QStringLiteral("Ann Lee"));
  EXPECT_EQ(bubble_rules::senderName({}), QStringLiteral("Unknown User"));
}
