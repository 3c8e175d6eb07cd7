// Pictures of the attachment sheet and of both previews at the layout widths
// in both themes, for a person to look at, each checked where it matters.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "attachments_fixture.h"
#include "chat/attachments/attachment_flow.h"
#include "chat/attachments/attachment_sheet.h"
#include "chat/attachments/busy_layer.h"
#include "chat/attachments/caption_bar.h"
#include "chat/attachments/file_preview_widget.h"
#include "chat/attachments/image_preview_widget.h"
#include "demo_files.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "support/screenshot.h"

namespace {

// Draws the attachment sheet and both previews at several widths in the light and the dark theme,
// and saves a picture of each state. Each test opens its widget through AttachmentFlow on the
// shared fixture, waits for it, and takes the picture with save(). A few colours and positions are
// checked as well, so a wrong layout can fail without anyone looking. The theme belongs to the
// whole process: SetUp applies it before the flow is built, and TearDown puts the light one back.
struct Look {
  int width;
  bool dark;
};

class AttachmentScreenshots : public AttachmentsTest, public ::testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    RootAppearance::instance().apply(GetParam().dark, 1.0);
    navigator->resize(GetParam().width, 760);
    navigator->show();
    flow = new AttachmentFlow(hooks(), screen);
  }
  void TearDown() override {
    // RootAppearance outlives the test, so without this a dark case would hand its theme to
    // whichever test runs next.
    RootAppearance::instance().apply(false, 1.0);
    AttachmentsTest::TearDown();
  }
  std::optional<Screenshot> save(const char* state) {
    // Lets pending layout and paint events run first, so the picture shows the state just set.
    QCoreApplication::processEvents();
    // Width and theme are part of the name, so the cases don't overwrite each other: "sheet" at
    // 375 in dark gives attachments_sheet_375_dark.
    const QString name = QStringLiteral("attachments_%1_%2_%3")
                             .arg(QString::fromLatin1(state))
                             .arg(GetParam().width)
                             .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"));
    return saveScreenshot(navigator, name);
  }
  QString file(const QString& name, const QByteArray& bytes) {
    const QString path = m_files.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
  }

  AttachmentFlow* flow = nullptr;
  QTemporaryDir m_files;
};

// GoogleTest takes only letters, digits and underscores in these names and needs them to differ,
// as 375_dark and 375_light do.
std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

}  // namespace

TEST_P(AttachmentScreenshots, Sheet) {
  // The task is held and not awaited, because the sheet stays open until something is chosen or it
  // is closed.
  auto task = flow->showImagePickerOptions();
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() != nullptr; }));
  auto* sheet = navigator->findChild<AttachmentSheet*>();
  QCoreApplication::processEvents();
  const std::optional<Screenshot> shot = save("sheet");
  ASSERT_TRUE(isAPicture(shot));
  // The panel lies along the bottom edge, the whole width, in the sheet's colour.
  const QRect panel(sheet->mapTo(navigator, sheet->panelRect().topLeft()), sheet->panelRect().size());
  // QRect::bottom() is the last row inside the rectangle, so at a height of 760 the panel must end
  // at 759.
  EXPECT_EQ(panel.bottom(), navigator->height() - 1);
  EXPECT_EQ(panel.width(), GetParam().width);
  // The dark sheet has a fixed colour of its own, while the light one follows the theme's surface.
  const QColor expected = GetParam().dark ? QColor::fromRgba(0xFF212121) : AppTheme::current().surface;
  EXPECT_EQ(shot->colourAt(panel.bottomLeft() + QPoint(4, -4)), expected);
  // Three options in their order, left to right.
  int previous = -1;
  for (AttachmentSource source : {AttachmentSource::Document, AttachmentSource::Camera, AttachmentSource::Gallery}) {
    const int x = sheet->optionButton(source)->geometry().center().x();
    EXPECT_GT(x, previous);
    previous = x;
  }
  // A press above the panel closes it without a choice.
  QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_TRUE(waitUntil([&] { return navigator->findChild<AttachmentSheet*>() == nullptr; }));
  EXPECT_EQ(fakes.filePicker->lastExtensions, QStringList());
}

TEST_P(AttachmentScreenshots, Previews) {
  // The composeText hook reads this field when it is called, so setting it after the flow was
  // built still counts.
  compose = "Budget for the trip";
  auto fileTask = flow->openFilePreview(file("Quarterly budget report.pdf", fake::documentPdf("Budget", {"a"})));
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<FilePreviewWidget*>(navigator->topPage()) != nullptr; }));
  auto* filePreview = qobject_cast<FilePreviewWidget*>(navigator->topPage());
  std::optional<Screenshot> shot = save("file_preview");
  ASSERT_TRUE(isAPicture(shot));
  // The sample lies near the left edge at height 200 and must be black in both themes.
  EXPECT_EQ(shot->colourAt({2, GetParam().width > 0 ? 200 : 0}), QColor(Qt::black));
  // The uploading state is set by hand, with no upload running, so the picture can't miss it;
  // raise() puts the layer above its siblings.
  filePreview->findChild<CaptionBar*>()->setBusy(true);
  filePreview->busyLayer()->show();
  filePreview->busyLayer()->raise();
  shot = save("file_preview_uploading");
  ASSERT_TRUE(isAPicture(shot));
  filePreview->busyLayer()->hide();
  filePreview->findChild<CaptionBar*>()->setBusy(false);
  QTest::mouseClick(filePreview->closeButton(), Qt::LeftButton);
  // Two pages means the preview is gone and the conversation's page is on top again, so the next
  // wait can't meet the old preview.
  ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));

  auto imageTask = flow->openFilePreview(file("hills.png", fake::photoPng(1200, 800)));
  // The page can be on top before its picture is there, so the wait asks for both.
  ASSERT_TRUE(waitUntil([&] {
    auto* preview = qobject_cast<ImagePreviewWidget*>(navigator->topPage());
    return preview && preview->hasImage();
  }));
  shot = save("image_preview");
  ASSERT_TRUE(isAPicture(shot));
  QTest::mouseClick(qobject_cast<ImagePreviewWidget*>(navigator->topPage())->closeButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return navigator->depth() == 2; }));
}

// Six widths in two themes make twelve cases for each test; 768 and 769, like 1024 and 1025, lie
// one pixel apart to catch a layout that changes between them.
INSTANTIATE_TEST_SUITE_P(Widths, AttachmentScreenshots,
                         ::testing::Values(Look{375, false}, Look{375, true}, Look{768, false}, Look{768, true},
                                           Look{769, false}, Look{769, true}, Look{1024, false}, Look{1024, true},
                                           Look{1025, false}, Look{1025, true}, Look{1600, false}, Look{1600, true}),
                         lookName);
