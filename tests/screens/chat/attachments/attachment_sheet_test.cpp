// The attachment sheet at the user's font scale: its labels grow with it and
// the panel with them, at a phone's width and a desktop's; at font scale 1.0
// it keeps its own sizes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>

#include "attachments_fixture.h"
#include "chat/attachments/attachment_flow.h"
#include "chat/attachments/attachment_sheet.h"
#include "look/app_text_styles.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "support/sheet_rows.h"

namespace {

struct AttachmentSheetLook {
  int width;
  double fontScale;
};

class AttachmentSheetScale : public AttachmentsTest, public ::testing::WithParamInterface<AttachmentSheetLook> {
 protected:
  void TearDown() override {
    RootAppearance::instance().apply(false, 1.0);
    AttachmentsTest::TearDown();
  }
};

TEST_P(AttachmentSheetScale, ItsLabelsGrowWithTheFontScaleAndThePanelHoldsThem) {
  RootAppearance::instance().apply(false, GetParam().fontScale);
  navigator->resize(GetParam().width, 760);
  navigator->show();
  auto* flow = new AttachmentFlow(hooks(), screen);
  auto task = flow->showImagePickerOptions();
  AttachmentSheet* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (sheet = navigator->findChild<AttachmentSheet*>()) != nullptr; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  QList<QWidget*> options;
  for (AttachmentSource source : {AttachmentSource::Document, AttachmentSource::Camera, AttachmentSource::Gallery})
    options.append(sheet->optionButton(source));
  EXPECT_TRUE(holdsItsRowsWhole(sheet, options));
  // Below its circle (52 high, 8 apart), each label has the line of its size 13 at the font
  // scale, as wide as the label: the row has the room, so no label shrinks.
  const QFontMetrics label(AppTextStyles::text(13).font);
  for (QWidget* option : options) {
    SCOPED_TRACE(option->objectName().toStdString());
    EXPECT_GE(option->height(), 60 + label.height());
    EXPECT_GE(option->width(), label.horizontalAdvance(option->objectName()) + 4);
  }
  if (GetParam().fontScale == 1.0) {
    EXPECT_EQ(sheet->panelRect().height(), 170);
    for (QWidget* option : options) EXPECT_EQ(option->size(), QSize(84, 80));
  }
  navigator->remove(sheet);
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(WidthsAndScales, AttachmentSheetScale,
                         ::testing::Values(AttachmentSheetLook{375, 1.0}, AttachmentSheetLook{375, 1.5},
                                           AttachmentSheetLook{375, 1.8}, AttachmentSheetLook{1280, 1.0},
                                           AttachmentSheetLook{1280, 1.5}, AttachmentSheetLook{1280, 1.8}),
                         [](const ::testing::TestParamInfo<AttachmentSheetLook>& info) {
                           return std::to_string(info.param.width) + "_x" +
                                  std::to_string(int(info.param.fontScale * 10));
                         });

}  // namespace
