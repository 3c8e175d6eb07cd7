/*
 * Checks that a ScannerController drives a camera and reads pictures as its state says. The first
 * tests put fake cameras in the ServiceRegistry, start the controller and compare the calls the
 * fake recorded with the controller's state. The reading tests feed pictures straight in through
 * processFrame() and hold the first read on a semaphore, so that later pictures arrive while it is
 * under way. The registry is shared by the tests, so services go in before the controller needs
 * them and the fixtures clear it afterwards. The last test leaves the fakes out and opens a camera
 * through the module.
 */
#include <atomic>

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>

#include <gtest/gtest.h>

#include "desktop/module_scanner_cameras.h"
#include "desktop/qr_code_reader.h"
#include "settings/qr/scanner_controller.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/qr/fake_scanner_camera.h"
#include "support/service_registry.h"

namespace {

class ScannerWithCamera : public ::testing::Test {
 protected:
  void TearDown() override { ServiceRegistry::instance().clear(); }
  // The plain pointer is taken before the move, because the registry owns the cameras from then
  // on. They must be registered before start(), which makes the controller look for one. The
  // result is null if no camera was opened.
  FakeScannerCamera* open(platform::ScannerCamera::Status status) {
    auto cameras = std::make_unique<FakeScannerCameras>(std::move(status));
    FakeScannerCameras* kept = cameras.get();
    ServiceRegistry::instance().put<platform::ScannerCameras>(std::move(cameras));
    controller.start();
    return kept->opened;
  }
  ScannerController controller;
};

TEST_F(ScannerWithCamera, StartsTheBackCameraAndSwitchesOnlyBetweenTwoSides) {
  platform::ScannerCamera::Status two;
  two.cameraCount = 2;
  FakeScannerCamera* camera = open(two);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->starts, QList<CameraFacing>{CameraFacing::Back});
  EXPECT_TRUE(controller.state().running);
  controller.switchCamera();
  EXPECT_EQ(camera->starts, (QList<CameraFacing>{CameraFacing::Back, CameraFacing::Front}));
  EXPECT_EQ(camera->stops, 1);
  EXPECT_EQ(controller.state().facing, CameraFacing::Front);

  // Changing the fake's status field announces nothing, so the test emits statusChanged itself.
  camera->m_status.cameraCount = 1;
  emit camera->statusChanged();
  controller.switchCamera();
  EXPECT_EQ(camera->starts.size(), 2) << "one camera has no other side";
}

TEST_F(ScannerWithCamera, TheTorchTogglesOnlyWhereThereIsOneAndZoomStaysWithinItsRange) {
  platform::ScannerCamera::Status lit;
  lit.torch = TorchState::Off;
  FakeScannerCamera* camera = open(lit);
  controller.toggleTorch();
  EXPECT_EQ(controller.state().torch, TorchState::On);
  controller.toggleTorch();
  EXPECT_EQ(controller.state().torch, TorchState::Off);
  camera->m_status.torch = TorchState::Unavailable;
  emit camera->statusChanged();
  controller.toggleTorch();
  EXPECT_EQ(controller.state().torch, TorchState::Unavailable);

  // Values outside 0 to 1 are brought to the nearest end and still sent: 1.7 arrives as 1.0, -0.2
  // as 0.0, and 0.4 unchanged.
  controller.setZoomScale(1.7);
  controller.setZoomScale(-0.2);
  controller.setZoomScale(0.4);
  EXPECT_EQ(camera->zooms, (QList<double>{1.0, 0.0, 0.4}));
  EXPECT_DOUBLE_EQ(controller.state().zoomScale, 0.4);
}

TEST_F(ScannerWithCamera, AfterDisposeNothingReachesTheCamera) {
  LogCapture log;
  FakeScannerCamera* camera = open({});
  controller.dispose();
  EXPECT_EQ(camera->stops, 1);
  controller.setZoomScale(0.5);
  controller.toggleTorch();
  EXPECT_TRUE(camera->zooms.isEmpty());
  EXPECT_TRUE(log.contains("QR scanner error: zoom after the scanner was closed"));
}

// A reader that holds its first picture until the test lets it go, and
// records the width of every picture it reads; each picture holds a code
// naming its width and a binary one.
class HeldQrCodeReader : public platform::QrCodeReader {
 public:
  // The width is noted before the wait, so a held picture is already counted. The lock ends with
  // the inner block; if it were kept during the wait, widths() would block until release().
  platform::QrCodeTexts read(const QImage& picture) const override {
    {
      QMutexLocker lock(&m_mutex);
      m_widths.append(picture.width());
    }
    // exchange() gives true to one caller only, so later reads pass straight through. The
    // semaphore starts at zero, and a release() that comes before acquire() is kept, so their
    // order doesn't matter.
    if (m_holdFirst.exchange(false)) m_released.acquire();
    return {QStringLiteral("width %1").arg(picture.width()), std::nullopt};
  }
  void release() { m_released.release(); }
  QList<int> widths() const {
    QMutexLocker lock(&m_mutex);
    return m_widths;
  }

 private:
  mutable QMutex m_mutex;
  mutable QList<int> m_widths;
  mutable std::atomic<bool> m_holdFirst = true;
  mutable QSemaphore m_released;
};

class HeldQrCodeReaders : public platform::QrCodeReaders {
 public:
  // The reader is a member of this object, so the pointer is good only as long as the object
  // lives.
  const platform::QrCodeReader* reader() override {
    ++asked;
    return &held;
  }
  HeldQrCodeReader held;
  int asked = 0;
};

QImage pictureOfWidth(int width) {
  QImage picture(width, 8, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so it is filled before use.
  picture.fill(Qt::white);
  return picture;
}

class ScannerReading : public ::testing::Test {
 protected:
  void TearDown() override { ServiceRegistry::instance().clear(); }
};

TEST_F(ScannerReading, OnlyTheNewestPictureWaitsWhileOneIsReadAndTheReaderIsSoughtOnce) {
  auto owned = std::make_unique<HeldQrCodeReaders>();
  HeldQrCodeReaders* readers = owned.get();
  ServiceRegistry::instance().put<platform::QrCodeReaders>(std::move(owned));
  ScannerController controller;
  QList<ScanCapture> detected;
  QObject::connect(&controller, &ScannerController::detected,
                   [&](const ScanCapture& capture) { detected.append(capture); });
  EXPECT_EQ(readers->asked, 0) << "the reader is not sought before the first picture";

  controller.processFrame(pictureOfWidth(10));
  controller.processFrame(pictureOfWidth(20));
  controller.processFrame(pictureOfWidth(30));
  // Both values are taken while the first read is held. The release comes before the first ASSERT,
  // since a failed ASSERT leaves the test and would leave the read waiting.
  const bool readingWhileHeld = controller.isReading();
  const int shown = controller.frame().width();
  readers->held.release();
  EXPECT_TRUE(readingWhileHeld);
  EXPECT_EQ(shown, 30) << "every picture is shown, read or not";
  ASSERT_TRUE(waitUntil([&] { return !controller.isReading(); }));
  // 10 is being read when 20 arrives to wait; 30 then takes the place of 20, which is never read.
  EXPECT_EQ(readers->held.widths(), (QList<int>{10, 30}));
  EXPECT_EQ(readers->asked, 1);
  ASSERT_EQ(detected.size(), 2);
  EXPECT_EQ(detected[1].size(), 2);
  EXPECT_EQ(detected[1][0].value, QStringLiteral("width 30"));
  EXPECT_EQ(detected[1][1].value, std::nullopt) << "a binary code keeps no value";
}

TEST_F(ScannerReading, WithoutAReaderPicturesAreShownAndNotRead) {
  LogCapture log;
  ScannerController controller;
  controller.processFrame(pictureOfWidth(10));
  controller.processFrame(pictureOfWidth(20));
  EXPECT_FALSE(controller.isReading());
  EXPECT_EQ(controller.frame().width(), 20);
  // Two pictures came in, but the missing reader is logged once.
  EXPECT_EQ(log.lines().count(QStringLiteral("QR scanner: no QR code reader, pictures are not read")), 1);
}

TEST(CameraModule, LoadsBesideTheApplicationLibraryAndOpensACamera) {
  // The test machine has no camera: the module loads, and its camera says so.
  platform::ModuleScannerCameras cameras;
  // Declared after the cameras, so it is destroyed before them, together with whatever it owns.
  QObject owner;
  platform::ScannerCamera* camera = cameras.open(&owner);
  ASSERT_NE(camera, nullptr) << "the camera module did not load";
  camera->start(CameraFacing::Back);
  // An unknown count is treated as no camera. On a machine that has one, these checks are skipped
  // and only starting and stopping are exercised.
  if (camera->status().cameraCount.value_or(0) == 0) {
    EXPECT_FALSE(camera->status().running);
    EXPECT_EQ(camera->status().problem, "No camera found");
  }
  camera->stop();
}

}  // namespace
