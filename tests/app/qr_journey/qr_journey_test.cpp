// The QR scanner through the real start-up and route table: signed in, the
// settings menu opens "/qr_scan" for its result, a camera delivers a picture
// holding a real QR code, and the confirmed code comes back to the menu.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/journey/journey_fixture.h"
#include "settings/qr/qr_scane_screen.h"
#include "settings/qr/scanner_controller.h"
#include "settings/settings_screen.h"
#include "support/qr/fake_scanner_camera.h"
#include "support/qr/qr_frames.h"
#include "support/service_registry.h"
#include "widgets/message_dialog.h"
#include "widgets/page_bar.h"

namespace {

class QrScanJourney : public SignInJourney {
 protected:
  void SetUp() override {
    SignInJourney::SetUp();
    // Start-up keeps a camera facility that is already registered, so the
    // scanner opens this one instead of looking for the computer's own.
    platform::ScannerCamera::Status back;
    back.torch = TorchState::Off;
    back.cameraCount = 2;
    auto owned = std::make_unique<FakeScannerCameras>(back);
    cameras = owned.get();
    ServiceRegistry::instance().put<platform::ScannerCameras>(std::move(owned));
  }

  // Signed in, at home, the settings menu opened on top.
  void onTheSettingsMenu() {
    signInAs(kNumber);
    appNavigator()->pushNamed(QStringLiteral("/setting"));
    ASSERT_TRUE(waitUntil([this] { return shown<SettingsScreen>() != nullptr; }));
  }

  // Opens the scanner from the page on top, awaiting what it returns, until its camera runs.
  QCoro::Task<QVariant> openTheScanner() {
    QCoro::Task<QVariant> result = appNavigator()->pushNamedForResult(QStringLiteral("/qr_scan"));
    EXPECT_TRUE(waitUntil([this] { return scanner() && cameras->opened && scanner()->controller()->state().running; }));
    return result;
  }

  // What the camera saw, delivered as the camera delivers it; returns once read.
  void cameraSees(const QImage& frame) {
    emit cameras->opened->frameArrived(frame);
    ASSERT_TRUE(waitUntil([this] { return !scanner()->controller()->isReading(); }));
  }

  QrScaneScreen* scanner() const { return shown<QrScaneScreen>(); }
  MessageDialog* dialog() const { return sign_in_steps::shownDialog<MessageDialog>(appNavigator()); }

  FakeScannerCameras* cameras = nullptr;
};

}  // namespace

TEST_F(QrScanJourney, TheConfirmedCodeReturnsToTheScreenThatOpenedTheScanner) {
  onTheSettingsMenu();
  const QStringList below = appRoutes();
  QCoro::Task<QVariant> result = openTheScanner();
  ASSERT_NE(scanner(), nullptr);
  EXPECT_EQ(appRoutes(), below + QStringList{QStringLiteral("/qr_scan")});
  EXPECT_EQ(cameras->opened->starts, QList<CameraFacing>{CameraFacing::Back});

  // A blank picture holds nothing; the next one holds the code.
  cameraSees(framesOfCodes({}));
  EXPECT_EQ(dialog(), nullptr);
  const QString code = QStringLiteral("https://tavelo.example/pair?device=desk-7&code=493817");
  cameraSees(framesOfCodes({code.toUtf8()}));
  ASSERT_TRUE(waitUntil([this] { return dialog() != nullptr; }));
  EXPECT_EQ(dialog()->text(), QStringLiteral("Scanned Code: ") + code);
  EXPECT_TRUE(log.contains(QStringLiteral("Barcode found! ") + code));

  // A later code while the question is open changes nothing.
  cameraSees(framesOfCodes({"https://tavelo.example/other"}));
  EXPECT_EQ(dialog()->text(), QStringLiteral("Scanned Code: ") + code);

  sign_in_steps::tap(dialog()->okButton());
  ASSERT_TRUE(waitUntil([&] { return result.isReady(); }));
  EXPECT_EQ(awaitTask(std::move(result)).toString(), code);
  EXPECT_EQ(appRoutes(), below);
  EXPECT_NE(shown<SettingsScreen>(), nullptr);
  EXPECT_TRUE(waitUntil([this] { return cameras->opened.isNull(); })) << "the closed scanner released its camera";
}

TEST_F(QrScanJourney, LeavingWithoutConfirmingReturnsNothing) {
  onTheSettingsMenu();
  const QStringList below = appRoutes();
  QCoro::Task<QVariant> result = openTheScanner();
  ASSERT_NE(scanner(), nullptr);
  cameraSees(framesOfCodes({"never confirmed"}));
  ASSERT_TRUE(waitUntil([this] { return dialog() != nullptr; }));
  QTest::mouseClick(dialog()->parentWidget(), Qt::LeftButton, {}, QPoint(4, 4));
  ASSERT_TRUE(waitUntil([this] { return dialog() == nullptr; }));
  EXPECT_NE(scanner(), nullptr) << "closing the question beside it leaves the scanner open";

  sign_in_steps::tap(scanner()->bar()->backButton());
  ASSERT_TRUE(waitUntil([&] { return result.isReady(); }));
  EXPECT_FALSE(awaitTask(std::move(result)).isValid());
  EXPECT_EQ(appRoutes(), below);
}
