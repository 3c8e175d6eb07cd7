/*
 * Keeps the brightness and font scale as process-wide values, light at 1.0 until the first set().
 */
#include "look/appearance_state.h"

namespace {
bool currentDark = false;
double currentTextScale = 1.0;
}  // namespace

bool AppearanceState::isDark() { return currentDark; }

double AppearanceState::textScale() { return currentTextScale; }

void AppearanceState::set(bool dark, double textScale) {
  currentDark = dark;
  currentTextScale = textScale;
}
