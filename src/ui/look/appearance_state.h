#pragma once

// The brightness and the font scale the root applied last. The theme and the
// text styles read them here rather than from RootAppearance, so the look's
// data never depends on the code that installs it; only RootAppearance sets them.
class AppearanceState {
 public:
  AppearanceState() = delete;

  static bool isDark();
  static double textScale();

 private:
  friend class RootAppearance;
  static void set(bool dark, double textScale);
};
