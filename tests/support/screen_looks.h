#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include "screens/auth/sign_in_steps.h"
#include "support/screenshot.h"

// A look a screen is pictured in: the window's width and the theme.
struct ScreenLook {
  int width;
  bool dark;
};

// The widths at which the screens change their looks, each light and dark.
inline ::testing::internal::ParamGenerator<ScreenLook> everyScreenLook() {
  std::vector<ScreenLook> looks;
  for (const bool dark : {false, true})
    for (const int width : {359, 375, 600, 1024, 1600}) looks.push_back({width, dark});
  return ::testing::ValuesIn(looks);
}

// "359_light": the case's name for a look.
inline std::string screenLookName(const ::testing::TestParamInfo<ScreenLook>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

// "<area>_<what>_<width>_<light|dark>": the picture's file name.
inline QString screenLookShotName(const char* area, const char* what, ScreenLook look) {
  return QStringLiteral("%1_%2_%3_%4")
      .arg(QString::fromLatin1(area), QString::fromLatin1(what))
      .arg(look.width)
      .arg(look.dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// Lets `window` finish what it was drawing, moves the pointer off its
// controls, and writes the picture named `name`.
inline void shootScreenLook(QWidget* window, const QString& name) {
  QTest::qWait(30);
  QCoreApplication::processEvents();
  sign_in_steps::restPointer(window);
  EXPECT_TRUE(isAPicture(saveScreenshot(window, name))) << name.toStdString();
}
