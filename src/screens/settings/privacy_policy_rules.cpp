/*
 * Maps a window width to a class, and the class to one fixed set of sizes.
 */
#include "settings/privacy_policy_rules.h"

namespace privacy_policy_rules {

WidthClass widthClassOf(int windowWidth) {
  if (windowWidth < 600) return WidthClass::mobile;
  if (windowWidth < 900) return WidthClass::tablet;
  if (windowWidth < 1600) return WidthClass::desktop;
  return WidthClass::large;
}

Sizes sizesFor(WidthClass widthClass) {
  // Each list fills Sizes by position, so a field moved or inserted there shifts the values here.
  // In the first, 14 is cardInset and the closing 20 is contactIcon.
  switch (widthClass) {
    case WidthClass::mobile: return {std::nullopt, 12, 24, 14, 24, 16, 18, 20, 12, 10, 15, 14, 28, 18, 6, 20};
    case WidthClass::tablet: return {std::nullopt, 16, 24, 20, 24, 16, 20, 22, 12, 10, 15, 14, 28, 18, 6, 20};
    case WidthClass::desktop: return {800, 16, 24, 20, 24, 16, 18, 24, 14, 12, 16, 14, 32, 22, 6, 20};
    case WidthClass::large: break;
  }
  return {1100, 32, 48, 32, 32, 24, 28, 32, 18, 16, 22, 18, 48, 28, 8, 26};
}

}  // namespace privacy_policy_rules
