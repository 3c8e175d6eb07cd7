// Pictures of the bottom sheets and the account switch, for a person to look
// at, at a phone's and a desktop's width, in both themes and at the font
// scales where their rows grow: the tour opens each as a user does.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <tuple>

#include "screens/auth/sign_in_steps.h"
#include "support/screen_tour.h"
#include "support/screenshot.h"

namespace {

// Walks four legs of the tour at two widths and saves a picture of every window shown at the stops
// listed here, passing by all others. The walk names each place as stop and width together, so the
// width is cut off before the list is asked, while the full name goes into the picture's. The stop
// names must match the tour's exactly. A leg that meets none of them fails.
const QStringList kGalleryStops{
    QStringLiteral("switch account dialog"), QStringLiteral("attachment sheet"),
    QStringLiteral("deleted message sheet"), QStringLiteral("group picture sheet"),
    QStringLiteral("picture source sheet"),  QStringLiteral("share options sheet"),
};

using SheetLook = std::tuple<ScreenTour::Leg, bool, double>;

class SheetsGallery : public ScreenTour, public ::testing::WithParamInterface<SheetLook> {};

TEST_P(SheetsGallery, EverySheetAtTheFontScale) {
  const auto [leg, dark, fontScale] = GetParam();
  begin(false, dark, fontScale);
  int taken = 0;
  walk(leg, {375, 1280}, [&](const QString& where) {
    // For "attachment sheet @ 375" this leaves "attachment sheet"; cutting at the last separator
    // keeps a name that holds one itself whole.
    const QString stop = where.left(where.lastIndexOf(QStringLiteral(" @ ")));
    if (!kGalleryStops.contains(stop)) return;
    // The scale is written in tenths to keep the point out of the name: the attachment sheet at
    // 375, dark and 1.5 becomes sheets_attachment_sheet_375_dark_15.
    QString name = QStringLiteral("sheets_%1_%2_%3")
                       .arg(where, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                       .arg(int(fontScale * 10));
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
    for (QWidget* window : shownWindows()) {
      sign_in_steps::restPointer(window);
      EXPECT_TRUE(isAPicture(saveScreenshot(window, name))) << name.toStdString();
    }
    ++taken;
  });
  // Without this, a renamed stop would be skipped silently and the test would pass with no picture
  // taken.
  EXPECT_GT(taken, 0);
}

// Four legs, two themes and three scales make 24 cases; each leg named here must reach at least
// one gallery stop.
INSTANTIATE_TEST_SUITE_P(LegsThemesAndScales, SheetsGallery,
                         ::testing::Combine(::testing::Values(ScreenTour::Leg::Home, ScreenTour::Leg::Conversation,
                                                              ScreenTour::Leg::GroupsAndProfiles,
                                                              ScreenTour::Leg::Settings),
                                            ::testing::Bool(), ::testing::Values(1.0, 1.5, 1.8)),
                         [](const ::testing::TestParamInfo<SheetLook>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so 1.8 is written as 18.
                           return ScreenTour::nameOf(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_Dark" : "_Light") + "_Scale" +
                                  std::to_string(int(std::get<2>(info.param) * 10));
                         });

}  // namespace
