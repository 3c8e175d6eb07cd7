/*
 * Pins the colour of six notice kinds and checks that a notice built by SnackBarNotice::of wears
 * it as background, keeps its message and leaves duration and margins as a default-built notice
 * has them.
 */
#include <gtest/gtest.h>

#include "look/notice_kind.h"
#include "widgets/snack_bar.h"

TEST(NoticeKindTest, EachKindHasItsColourAndANoticeOfAKindWearsIt) {
  // Colours are written alpha first, here fully opaque. Themed expects an invalid QColor, which
  // names no colour of its own.
  const struct {
    const char* what;
    NoticeKind kind;
    QColor colour;
  } cases[] = {
      {"failure", NoticeKind::Failure, QColor::fromRgba(0xFFE16B6B)},
      {"success", NoticeKind::Success, QColor::fromRgba(0xFF34B7F1)},
      {"information", NoticeKind::Information, QColor::fromRgba(0xFF2196F3)},
      {"confirmation", NoticeKind::Confirmation, QColor::fromRgba(0xFF4CAF50)},
      {"warning", NoticeKind::Warning, QColor::fromRgba(0xFFFF9800)},
      {"themed", NoticeKind::Themed, QColor()},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(noticeColour(row.kind), row.colour) << row.what;
    const SnackBarNotice notice = SnackBarNotice::of(row.kind, QStringLiteral("said"));
    EXPECT_EQ(notice.background, row.colour) << row.what;
    EXPECT_EQ(notice.message, QStringLiteral("said")) << row.what;
    // Everything else stays at the notices' defaults.
    EXPECT_EQ(notice.duration, SnackBarNotice().duration) << row.what;
    EXPECT_EQ(notice.margins, SnackBarNotice().margins) << row.what;
  }
}
