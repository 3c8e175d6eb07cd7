// The share options' sheet at the user's font scale, at a phone's width and a
// desktop's: its panel grows with its entries' texts and holds both whole; at
// font scale 1.0 it keeps its own height.
#include "device_fixture.h"
#include "look/root_appearance.h"
#include "support/sheet_rows.h"

namespace {

struct ShareSheetLook {
  int width;
  double fontScale;
};

class ShareOptionsScale : public DeviceScreensTest, public ::testing::WithParamInterface<ShareSheetLook> {
 protected:
  void TearDown() override {
    RootAppearance::instance().apply(false, 1.0);
    DeviceScreensTest::TearDown();
  }
};

TEST_P(ShareOptionsScale, ThePanelHoldsBothEntriesWhole) {
  for (const bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    RootAppearance::instance().apply(dark, GetParam().fontScale);
    openDeviceInfo({GetParam().width, 800});
    tap(deviceInfo->shareButton());
    ShareOptionsSheet* sheet = shownDialog<ShareOptionsSheet>();
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_TRUE(holdsItsRowsWhole(sheet, {sheet->screenshotButton(), sheet->textButton()}));
    if (GetParam().fontScale == 1.0) {
      EXPECT_EQ(sheet->panelRect().height(), 150);
    }
    navigator->remove(sheet);
    navigator->pop();
    QCoreApplication::processEvents();
  }
}

INSTANTIATE_TEST_SUITE_P(WidthsAndScales, ShareOptionsScale,
                         ::testing::Values(ShareSheetLook{375, 1.0}, ShareSheetLook{375, 1.5}, ShareSheetLook{375, 1.8},
                                           ShareSheetLook{1280, 1.0}, ShareSheetLook{1280, 1.5},
                                           ShareSheetLook{1280, 1.8}),
                         [](const ::testing::TestParamInfo<ShareSheetLook>& info) {
                           return std::to_string(info.param.width) + "_x" +
                                  std::to_string(int(info.param.fontScale * 10));
                         });

}  // namespace
