#include <QCoreApplication>

#include <gtest/gtest.h>

#include "desktop/module_scanner_cameras.h"
#include "settings/qr/scanner_controller.h"
#include "support/log_capture.h"
#include "support/qr/fake_scanner_camera.h"
#include "support/service_registry.h"

namespace {

class ScannerWithCamera : public ::testing::Test {
 protected:
  void TearDown() override { ServiceRegistry::instance().clear(); }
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

TEST(CameraModule, LoadsBesideTheApplicationLibraryAndOpensACamera) {
  // The test machine has no camera: the module loads, and its camera says so.
  platform::ModuleScannerCameras cameras;
  QObject owner;
  platform::ScannerCamera* camera = cameras.open(&owner);
  ASSERT_NE(camera, nullptr) << "the camera module did not load";
  camera->start(CameraFacing::Back);
  if (camera->status().cameraCount.value_or(0) == 0) {
    EXPECT_FALSE(camera->status().running);
    EXPECT_EQ(camera->status().problem, "No camera found");
  }
  camera->stop();
}

}  // namespace
