#pragma once

#include <optional>

// The privacy page's sizes by window width (device-independent pixels, text
// before the user's font scale).
namespace privacy_policy_rules {

enum class WidthClass { mobile, tablet, desktop, large };

// Mobile below 600, tablet below 900, desktop below 1600, else large.
WidthClass widthClassOf(int windowWidth);

struct Sizes {
  std::optional<int> maximumWidth;  // of the content column; none below 900
  int pageInsetX, pageInsetY;
  int cardInset;
  int headerGap, sectionGap;
  double barTitle, productName, headerSubtitle, lastUpdated, sectionTitle, paragraph;
  double headerIcon, sectionIcon, bulletDot, contactIcon;
};

Sizes sizesFor(WidthClass widthClass);

}  // namespace privacy_policy_rules
