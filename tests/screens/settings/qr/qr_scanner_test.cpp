/*
 * Checks QR scanning at three levels: the reader of the camera module on drawn pictures, the plain
 * rules for torch, camera and zoom, and the whole scanner screen. The screen tests put the scanner
 * on a navigator above another page and feed pictures to its controller in place of a camera. A
 * code found there opens a dialog, and its OK button closes the scanner and completes the awaited
 * result. That result is moved out when read, so a test can take it only once.
 */
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "desktop/module_qr_code_readers.h"
#include "look/root_appearance.h"
#include "navigation/navigator.h"
#include "settings/qr/camera_view.h"
#include "settings/qr/qr_scane_screen.h"
#include "settings/qr/scanner_controller.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/qr/qr_frames.h"
#include "support/screen_looks.h"
#include "support/screenshot.h"
#include "support/service_registry.h"
#include "widgets/message_dialog.h"
#include "widgets/page_bar.h"

namespace {

TEST(QrCodeReader, TheCameraModuleReadsEveryCodeOfAFrameAndGivesBinaryOnesNoValue) {
  // The reader pointer is obtained from this object, which therefore stays in scope for the whole
  // test.
  platform::ModuleQrCodeReaders readers;
  const platform::QrCodeReader* reader = readers.reader();
  ASSERT_NE(reader, nullptr) << "the camera module did not load";
  // In the expected values a nullopt stands for a code that was found but has no text, while an
  // empty list means no code was found.
  struct Case {
    const char* what;
    QImage frame;
    QList<std::optional<QString>> values;
  };
  const Case cases[] = {
      {"one code",
       framesOfCodes({"https://tavelo.example/pair?code=42"}),
       {QString("https://tavelo.example/pair?code=42")}},
      {"text beyond ASCII", framesOfCodes({"Grüße ✓"}), {QString::fromUtf8("Grüße ✓")}},
      {"two codes", framesOfCodes({"left", "right"}), {QString("left"), QString("right")}},
      {"binary content", framesOfCodes({QByteArray("\x00\xff\x10\x80\x01", 5)}, true), {std::nullopt}},
      {"blank", framesOfCodes({}), {}},
      {"noise", noiseFrame(), {}},
      {"nothing", QImage(), {}},
  };
  // The codes of a frame come in no particular order, so both sides are
  // compared sorted, a code without text as "binary".
  const auto sorted = [](const QList<std::optional<QString>>& values) {
    QStringList texts;
    // The prefix keeps a code whose text happens to be "binary" apart from one without text: the
    // first becomes "text binary", the second "binary".
    for (const std::optional<QString>& value : values)
      texts.append(value ? QStringLiteral("text ") + *value : QStringLiteral("binary"));
    texts.sort();
    return texts;
  };
  for (const Case& c : cases) EXPECT_EQ(sorted(reader->read(c.frame)), sorted(c.values)) << c.what;
}

TEST(ScannerRules, TorchCameraSwitchZoomAndTheFirstCode) {
  using namespace scanner_rules;
  ScannerState state;
  state.torch = TorchState::Off;
  EXPECT_FALSE(canToggleTorch(state)) << "not while the camera is stopped";
  state.running = true;
  EXPECT_TRUE(canToggleTorch(state));
  state.torch = TorchState::Unavailable;
  EXPECT_FALSE(canToggleTorch(state));

  // A switch needs a front or back camera in use and no knowledge that it is the only one. An
  // unknown count therefore allows it, a count of 1 forbids it, and an external camera forbids it
  // even among 3.
  struct SwitchCase {
    CameraFacing facing;
    std::optional<int> cameras;
    bool switches;
  };
  const SwitchCase switches[] = {{CameraFacing::Back, std::nullopt, true},
                                 {CameraFacing::Front, 2, true},
                                 {CameraFacing::Back, 1, false},
                                 {CameraFacing::External, 3, false},
                                 {CameraFacing::Undetermined, 2, false}};
  for (const SwitchCase& c : switches) {
    state.facing = c.facing;
    state.cameraCount = c.cameras;
    EXPECT_EQ(canSwitchCamera(state), c.switches) << static_cast<int>(c.facing) << " " << c.cameras.value_or(-1);
  }

  // The zoom is the start value times the pinch, held between 0 and 1: 0.8 times 3.0 is 2.4 and
  // becomes 1.0, and 0.5 times -2.0 is -1.0 and becomes 0.0.
  EXPECT_DOUBLE_EQ(pinchZoom(0.5, 1.5), 0.75);
  EXPECT_DOUBLE_EQ(pinchZoom(0.8, 3.0), 1.0);
  EXPECT_DOUBLE_EQ(pinchZoom(0.5, -2.0), 0.0);
  // NaN compares false with every bound, so comparisons alone may let it through. It has to come
  // out as 0.
  EXPECT_DOUBLE_EQ(clampedZoom(std::numeric_limits<double>::quiet_NaN()), 0.0);

  EXPECT_EQ(firstCode({}), std::nullopt);
  EXPECT_EQ(firstCode({{std::nullopt}, {QString()}, {QString("b")}}), QString()) << "an empty text counts";
  EXPECT_EQ(firstCode({{std::nullopt}, {QString("a")}, {QString("b")}}), QString("a"));
}

// The scanner on a navigator, as "/qr_scan" opens it, awaited for its result,
// reading its pictures through the camera module as the application does.
class QrScanner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The readers are registered before the screen is built, so that they are there whenever the
    // scanner asks for them.
    ServiceRegistry::instance().put<platform::QrCodeReaders>(std::make_unique<platform::ModuleQrCodeReaders>());
    navigator.resize(375, 720);
    // A page below gives the scanner something to return to, and the tests check that it is what
    // remains.
    navigator.push(new QWidget, QStringLiteral("/setting"));
    screen = new QrScaneScreen;
    result = navigator.pushForResult(screen, QStringLiteral("/qr_scan"));
    navigator.show();
    // Ends the opening animation at once, if there is one, so that clicks and measurements meet
    // the page in its final place.
    navigator.transition() ? navigator.transition()->finish() : void();
    QCoreApplication::processEvents();
  }
  // The registry is shared by the whole program, so what SetUp registered is taken out again.
  void TearDown() override { ServiceRegistry::instance().clear(); }

  // Hands `frame` to the scanner as its camera would and waits until it is read.
  void show(const QImage& frame) {
    // The reading goes on after this call returns, hence the wait. A failed ASSERT here leaves
    // only this helper, not the test that called it.
    screen->controller()->processFrame(frame);
    ASSERT_TRUE(waitUntil([&] { return !screen->controller()->isReading(); }));
    QCoreApplication::processEvents();
  }
  // Searches anew on each call and gives null when no dialog is open, so callers should not keep
  // the pointer across a close.
  MessageDialog* dialog() const { return navigator.findChild<MessageDialog*>(); }

  Navigator navigator;
  QrScaneScreen* screen = nullptr;
  QCoro::Task<QVariant> result;
};

TEST_F(QrScanner, TakesTheFirstCodeConfirmsItAndReturnsItOnOk) {
  LogCapture log;
  show(framesOfCodes({QByteArray("\x01\x02", 2)}, true));
  EXPECT_EQ(dialog(), nullptr) << "a code without text is passed over";
  EXPECT_FALSE(screen->isHandled());

  show(framesOfCodes({"first", "second"}));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  // Either of the two codes may come first, so the test takes the one the dialog names and holds
  // the log and the result to it.
  const QString code = dialog()->text().mid(QStringLiteral("Scanned Code: ").size());
  EXPECT_TRUE(code == "first" || code == "second") << code.toStdString();
  EXPECT_TRUE(dialog()->text().startsWith("Scanned Code: "));
  EXPECT_TRUE(log.contains(QStringLiteral("Barcode found! ") + code));
  EXPECT_TRUE(screen->isHandled());

  // While the dialog is open, later codes change nothing.
  show(framesOfCodes({"third"}));
  EXPECT_EQ(navigator.findChildren<MessageDialog*>().size(), 1);
  EXPECT_FALSE(log.anyContains("third"));

  dialog()->okButton()->click();
  ASSERT_TRUE(waitUntil([&] { return result.isReady(); }));
  EXPECT_EQ(awaitTask(std::move(result)).toString(), code);
  // The result arrives and the scanner's page is gone, with only the page below left.
  EXPECT_EQ(navigator.routeNames(), QStringList{"/setting"});
}

TEST_F(QrScanner, ADialogClosedBesideItLeavesTheScannerOpenAndDeaf) {
  show(framesOfCodes({"only"}));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  // The dialog's parent fills the space around it, so a click near its corner, at 4,4, lands
  // beside the dialog.
  QWidget* barrier = dialog()->parentWidget();
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
  EXPECT_EQ(navigator.topPage(), screen);

  show(framesOfCodes({"later"}));
  EXPECT_EQ(dialog(), nullptr) << "after a code was taken, none is looked at again";
  screen->bar()->backButton()->click();
  ASSERT_TRUE(waitUntil([&] { return result.isReady(); }));
  // A code was taken but never confirmed, so the caller gets an invalid value and not that code.
  EXPECT_FALSE(awaitTask(std::move(result)).isValid());
}

TEST_F(QrScanner, WithoutACameraItOpensWithItsControlsAndTheyChangeNothing) {
  // The test machine has no camera.
  LogCapture log;
  // A copy taken before any control is used, to compare with the state afterwards.
  const ScannerState before = screen->controller()->state();
  EXPECT_FALSE(before.running);
  EXPECT_EQ(screen->controller()->problem(), "No camera found");
  EXPECT_TRUE(screen->torchButton()->isVisible());
  EXPECT_TRUE(screen->cameraButton()->isVisible());
  EXPECT_TRUE(screen->zoomSlider()->isVisible());
  EXPECT_EQ(screen->hint()->text(), "Align QR code within the frame");

  screen->torchButton()->click();
  screen->cameraButton()->click();
  screen->zoomSlider()->setValue(700);
  // The pinch takes the other way to the zoom, besides the slider. With no camera running neither
  // may move the scale from 0.
  screen->beginPinch();
  screen->updatePinch(2.0);
  const ScannerState after = screen->controller()->state();
  EXPECT_EQ(after.torch, before.torch);
  EXPECT_EQ(after.facing, before.facing);
  EXPECT_EQ(after.zoomScale, 0.0);
  EXPECT_EQ(screen->zoomSlider()->value(), 700) << "the slider moved, the camera did not";
  EXPECT_TRUE(log.anyContains("QR scanner error: torch before the camera started"));
  EXPECT_TRUE(log.anyContains("QR scanner error: zoom before the camera started"));
}

TEST_F(QrScanner, ClosingItStopsTheScannerForGood) {
  ScannerController* controller = screen->controller();
  // A QPointer turns null when its object is destroyed, so the wait below shows that the
  // controller goes away with the screen.
  QPointer<ScannerController> alive(controller);
  navigator.pop();
  ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
  ASSERT_TRUE(waitUntil([&] { return result.isReady(); }));
  EXPECT_FALSE(awaitTask(std::move(result)).isValid());
}

class QrScannerLooks : public QrScanner, public ::testing::WithParamInterface<ScreenLook> {};

TEST_P(QrScannerLooks, TheFrameTheZoomRowAndTheHintSitWhereTheyBelong) {
  RootAppearance::instance().apply(GetParam().dark, 1.0);
  navigator.resize(GetParam().width, 760);
  QCoreApplication::processEvents();
  const QString name = QStringLiteral("qr_scan_%1_%2").arg(GetParam().width).arg(GetParam().dark ? "dark" : "light");
  const std::optional<Screenshot> empty = saveScreenshot(&navigator, name + "_no_camera");
  ASSERT_TRUE(isAPicture(empty));
  const QRect body = screen->cameraView()->rect();
  // The picture is taken of the navigator, so positions in the camera view have to be moved by
  // this offset before a colour is read.
  const QPoint origin = screen->cameraView()->mapTo(&navigator, QPoint(0, 0));
  EXPECT_EQ(empty->colourAt(origin + QPoint(2, body.height() - 2)),
            GetParam().dark ? QColor(Qt::black) : QColor(Qt::white));
  // The target's blue edge, in the middle of the view.
  const QRect target = screen->cameraView()->targetRect().translated(origin);
  EXPECT_EQ(target.size(), QSize(250, 250));
  EXPECT_EQ(empty->colourAt(QPoint(target.center().x(), target.top() + 2)), QColor::fromRgba(0xFF2196F3));
  // The zoom row 20 from the sides and 120 above the bottom; the hint 50 above it, centred.
  const QRect row = screen->zoomRow()->geometry();
  EXPECT_EQ(row.left(), 20);
  // QRect::right() is the last pixel inside, hence the 1: with a body 375 wide and a row from 20
  // to 354, 375 - 354 - 1 leaves 20.
  EXPECT_EQ(body.width() - row.right() - 1, 20);
  EXPECT_EQ(body.height() - row.bottom() - 1, 120);
  const QRect hint = screen->hint()->geometry();
  // Measured from the bottom of the view like the row above, so at 50 the hint sits below the row
  // at 120.
  EXPECT_EQ(body.height() - hint.bottom() - 1, 50);
  EXPECT_LE(std::abs(hint.center().x() - body.center().x()), 1);

  // Handed over without waiting for the reading, so that the picture of the frame is taken before
  // the test waits for the dialog.
  screen->controller()->processFrame(framesOfCodes({"seen"}));
  QCoreApplication::processEvents();
  ASSERT_TRUE(isAPicture(saveScreenshot(&navigator, name + "_frame")));
  ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
  QCoreApplication::processEvents();
  ASSERT_TRUE(isAPicture(saveScreenshot(&navigator, name + "_dialog")));
  // Puts the shared appearance back to light at the usual scale for later tests.
  RootAppearance::instance().apply(false, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Widths, QrScannerLooks,
                         ::testing::Values(ScreenLook{359, false}, ScreenLook{375, true}, ScreenLook{600, false},
                                           ScreenLook{1024, true}, ScreenLook{1600, false}, ScreenLook{1600, true}),
                         screenLookName);

}  // namespace
