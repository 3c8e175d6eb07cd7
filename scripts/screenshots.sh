#!/usr/bin/env bash
# A picture generator, not a test (CTest does not run it): builds the test
# programs that take pictures and runs only their picture-taking cases,
# offscreen, so every screen is written as a PNG at the window widths those
# cases use, in the light and the dark theme, into build/screenshots. The
# suites named "<Area>Gallery" take pictures only and run nowhere else (the
# test programs leave them out unless TAVELO_TAKE_PICTURES is set); the other
# cases listed are tests of the suite that take pictures as they go. Their
# checks still hold while the pictures are taken: a case that fails is named
# and the script exits non-zero, with the pictures it could take in place.
#   scripts/screenshots.sh [BUILD_DIR]   (default build/dev; JOBS, default nproc)
set -uo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/dev}"
jobs="${JOBS:-$(nproc)}"
out="$PWD/build/screenshots"

# program:gtest filter of the cases that take pictures
cases=(
  "ui_widgets_tests:Themes/LookScreenshots.*"
  "ui_navigation_tests:PageTransitionTest.*"
  "app_main_tests:ThemesAndWidths/ShellScreenshots.*"
  "screens_auth_tests:Widths/SignInScreenshots.*:Widths/OtpScreenshots.*"
  "app_layout_check_tests:*SheetsGallery.*"
  "screens_home_tests:*HomeGallery.*"
  "screens_group_tests:*GroupGallery.*"
  "screens_profile_tests:*ProfileGallery.*"
  "screens_settings_tests:*SettingsGallery.*"
  "screens_chat_screen_tests:*ChatGallery.*"
)
programs=()
for entry in "${cases[@]}"; do programs+=("${entry%%:*}"); done

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null || { echo "screenshots: configure failed"; exit 1; }
fi
cmake --build "$build" -j "$jobs" --target "${programs[@]}" || { echo "screenshots: build failed"; exit 1; }

rm -rf "$out"
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen TAVELO_SCREENSHOT_DIR="$out" TAVELO_TAKE_PICTURES=1
failed=0
for entry in "${cases[@]}"; do
  program="${entry%%:*}"
  filter="${entry#*:}"
  binary=$(find "$build/tests" -type f -name "$program" -perm -u+x | head -1)
  if [ -z "$binary" ]; then
    echo "screenshots: $program was not built"; failed=1; continue
  fi
  "$binary" --gtest_filter="$filter" --gtest_brief=1 || { echo "screenshots: a check failed in $program"; failed=1; }
done

count=$(find "$out" -name '*.png' | wc -l)
echo "screenshots: $count pictures in build/screenshots"
exit "$failed"
