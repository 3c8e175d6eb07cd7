// The host's main window, and the executable itself: its refusal to start without a
// display and what its start-up runs and loads.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include "host_window.h"
#include "shell/app_view.h"

TEST(HostWindow, IsCreatedHiddenWithItsTitlePlaceAndSize) {
  HostWindow window;
  // createHidden() can report failure, and the checks below mean nothing without a window, so the
  // test stops there.
  ASSERT_TRUE(window.createHidden());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Tavelo Chat"));
  EXPECT_EQ(window.pos(), QPoint(10, 10));
  EXPECT_EQ(window.size(), QSize(1280, 720));
  EXPECT_EQ(window.centralWidget(), window.view());
}

TEST(HostWindow, TakesTheLogoAsItsIconAtTheUsualSizes) {
  HostWindow window;
  window.takeIcon();
  ASSERT_FALSE(window.windowIcon().isNull());
  const QList<QSize> sizes = window.windowIcon().availableSizes();
  for (int edge : {16, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(edge, edge))) << edge;
  // takeIcon() is called on the window but has to set the application's icon as well.
  EXPECT_EQ(QApplication::windowIcon().availableSizes(), sizes);  // the application's too
}

TEST(HostWindow, DrawsItsIconAtEverySizeAskedFor) {
  const QIcon icon = HostWindow::applicationIcon();
  for (int edge : {16, 24, 32, 40, 48, 64, 100, 128, 256, 512}) {
    const QImage drawn = icon.pixmap(QSize(edge, edge)).toImage();
    // QIcon scales a picture down but not up, so 24 is drawn at 24 while 512 stays at the largest
    // picture, 256.
    const int expected = std::min(edge, 256);
    ASSERT_EQ(drawn.size(), QSize(expected, expected)) << edge;
    // The logo's blue "T" reaches the middle row; an unreadable picture gives none.
    bool blue = false;
    for (int x = 0; x < drawn.width() && !blue; ++x) {
      const QColor pixel = drawn.pixelColor(x, expected / 2);
      // The margins accept shades of blue and softened edges, but not transparent, white or grey
      // pixels.
      blue = pixel.alpha() > 128 && pixel.blue() > 200 && pixel.red() < 120;
    }
    EXPECT_TRUE(blue) << edge;
  }
}

// The maps list what this test process has loaded so far, so a plugin loaded by an earlier test in
// the same run would also make this fail.
TEST(HostWindow, ReadsItsIconWithoutLoadingAnImageFormatPlugin) {
  ASSERT_FALSE(HostWindow::applicationIcon().isNull());
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("/imageformats/")) << "the logo is a PNG, which Qt reads itself";
}

// Showing the window takes both a root and a released frame. Here the root comes first and the
// release shows the window; the next test has them the other way round.
TEST(HostWindow, ShowsItselfOnlyWhenTheFirstFrameIsOutWithARoot) {
  HostWindow window;
  ASSERT_TRUE(window.createHidden());
  AppView& view = *window.view();
  view.holdFirstFrame();
  view.setRoot(new QLabel(QStringLiteral("root")));
  EXPECT_FALSE(window.isVisible()) << "a root alone does not show the window while the frame is held";
  view.releaseFirstFrame();
  EXPECT_TRUE(window.isVisible());
  // The view has to stretch the root over its whole area, since the label was given no size.
  EXPECT_EQ(view.root()->geometry(), view.rect());
}

TEST(HostWindow, AReleaseBeforeAnyRootWaitsForTheRoot) {
  HostWindow window;
  ASSERT_TRUE(window.createHidden());
  AppView& view = *window.view();
  view.holdFirstFrame();
  view.releaseFirstFrame();
  // A repeated release must neither show an empty window nor spoil the wait for the root.
  view.releaseFirstFrame();
  EXPECT_FALSE(window.isVisible());
  view.setRoot(new QLabel(QStringLiteral("root")));
  EXPECT_TRUE(window.isVisible());
  view.holdFirstFrame();
  EXPECT_FALSE(view.isFirstFrameHeld()) << "a hold after the first frame has no effect";
}

TEST(HostProgram, WithoutADisplayExitsWithOneAndSaysHowToRunIt) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // All three names are removed from a copy of the environment, so the result is the same on a
  // machine with a desktop session as on one without.
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    environment.remove(QString::fromLatin1(name));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TAVELO_CHAT_PROGRAM), {});
  ASSERT_TRUE(program.waitForFinished(60000));
  // The exit status is checked apart from the code, because a crash is also a way of ending
  // without a window.
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_TRUE(program.readAllStandardError().contains("no display found")) << "the message names the problem";
}

namespace {

// What the program, started offscreen as a fresh user, wrote until it wrote
// `line` (or gave up writing), and the files it had mapped then.
struct StartUpRun {
  // Standard output alone; error output is not collected.
  QByteArray output;
  // Stays empty when the process's maps cannot be opened, so callers have to check it before
  // concluding that something was not loaded.
  QByteArray mapped;
};

// The temporary home is deleted when this returns, so the program is killed and waited for first.
// The 60 seconds apply to each wait for more output, not to the whole run. If the line never
// comes, the caller gets whatever was written and has to look for the line itself.
StartUpRun runStartUpUntil(const QByteArray& line) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
  // No secret store answers here, and none is started on demand.
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(TAVELO_CHAT_PROGRAM), {});
  StartUpRun run;
  while (!run.output.contains(line) && program.waitForReadyRead(60000)) run.output += program.readAllStandardOutput();
  // The maps have to be read while the program runs, as the /proc entry goes away with the
  // process.
  QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
  if (maps.open(QIODevice::ReadOnly)) run.mapped = maps.readAll();
  program.kill();
  program.waitForFinished();
  return run;
}

}  // namespace

TEST(HostProgram, RunsTheStartUpSequenceWithTheSystemFacilities) {
  const QByteArray last = QStringLiteral("🎉 App initialization complete! Starting app...").toUtf8();
  const QByteArray output = runStartUpUntil(last).output;
  const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
  // Lines with other marks are left out, so additional log output does not break the comparison,
  // while a missing, extra or reordered step does.
  QStringList steps;
  for (const QString& line : lines)
    if (line.startsWith(QStringLiteral("🚀")) || line.startsWith(QStringLiteral("✅")) ||
        line.startsWith(QStringLiteral("🎉")))
      steps.append(line);
  EXPECT_EQ(steps,
            (QStringList{QStringLiteral("🚀 Starting Tavelo app initialization..."),
                         QStringLiteral("✅ PreferenceStore initialized"), QStringLiteral("✅ TokenManager initialized"),
                         QStringLiteral("✅ NotificationManager initialized"),
                         QStringLiteral("✅ FirebaseMessagingHandler initialized"),
                         QStringLiteral("✅ NetworkService initialized"), QString::fromUtf8(last)}))
      << output.toStdString();
}

TEST(HostProgram, ReachesTheLoginScreenWithoutTheCameraModuleTheQrCodeDecoderOrTheKeyStore) {
  const QByteArray login = QStringLiteral("❌ Navigate LOGIN").toUtf8();
  const StartUpRun run = runStartUpUntil(login);
  // Both assertions keep the checks below honest: a program that never started would have no
  // library mapped and would pass them all.
  ASSERT_TRUE(run.output.contains(login)) << run.output.toStdString();
  ASSERT_TRUE(run.mapped.contains("/libapp.so")) << "the program's mapped files were not read";
  // They are loaded when the QR scanner first asks for a camera or reads a picture.
  for (const char* library : {"/libtavelo_camera.so", "/libZXing.so", "/libQt6Multimedia.so"})
    EXPECT_FALSE(run.mapped.contains(library)) << library;
  // A fresh user's start-up asks the secret store for nothing: QtKeychain comes at sign-in.
  for (const char* library : {"/libtavelo_keychain.so", "/libqt6keychain.so"})
    EXPECT_FALSE(run.mapped.contains(library)) << library;
}
