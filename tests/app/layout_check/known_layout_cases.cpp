#include "known_layout_cases.h"

namespace {

// Where the screen's own fixed sizes ask for a finding. A case holds at every
// font scale; an empty stop stands for every stop.
const KnownLayoutCase kKnownLayoutCases[] = {
    // Fixed by the screen's layout table: from 600 to 1199 the button is 0.2
    // and the phone box 0.3 of the window's width; at font scale 1.5 at 600
    // "Generate OTP" and the calling code no longer fit in them.
    {"/login", "cut text", "BusyButton 'Generate OTP'", 600, 799, "the login layout fixes the button at 0.2 × width"},
    {"/login", "cut text", "'+91' in CountryCodeSelector", 600, 799,
     "the login layout fixes the phone box at 0.3 × width"},
    {"country picker", "cut text", "BusyButton 'Generate OTP'", 600, 799, "the login page beneath the picker"},
    {"country picker", "cut text", "'+91' in CountryCodeSelector", 600, 799, "the login page beneath the picker"},
    {"no connection dialog", "cut text", "BusyButton 'Generate OTP'", 600, 799, "the login page beneath the dialog"},
    {"no connection dialog", "cut text", "'+91' in CountryCodeSelector", 600, 799, "the login page beneath the dialog"},
};

}  // namespace

const KnownLayoutCase* knownLayoutCase(const QString& stop, int width, const LayoutFinding& finding) {
  for (const KnownLayoutCase& known : kKnownLayoutCases) {
    if (*known.stop && stop != QString::fromUtf8(known.stop)) continue;
    if (finding.rule != QString::fromUtf8(known.rule)) continue;
    if (!finding.widget.contains(QString::fromUtf8(known.widget))) continue;
    if (known.fromWidth && (width < known.fromWidth || width > known.toWidth)) continue;
    return &known;
  }
  return nullptr;
}
