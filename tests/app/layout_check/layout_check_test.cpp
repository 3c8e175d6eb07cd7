// Every screen of the application, at the widths where the looks change, in
// both themes and at the smallest and a large font scale, looked at through
// its live widget tree: no text cut without an ellipsis or a wrap, nothing
// outside its parent but in a scroll area, no list or page scrolling
// sideways, no siblings of one layout on top of each other, and every control
// named for assistive tools and reachable with the keyboard. With markup in
// every outside text, no label reads it as rich text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include <map>
#include <set>
#include <tuple>

#include "demo_data.h"
#include "known_layout_cases.h"
#include "screens/auth/sign_in_steps.h"
#include "support/layout_audit.h"
#include "support/screen_tour.h"
#include "support/screenshot.h"

namespace {

const std::vector<int> kLayoutWidths{375, 600, 1024, 1600};

// One finding, with the stops and widths it was seen at.
struct Seen {
  LayoutFinding finding;
  QStringList stops;
  QStringList widths;
};

// Findings of a walk, the same one at several widths told once.
class FindingBook {
 public:
  void add(const QString& where, const std::vector<LayoutFinding>& findings) {
    const qsizetype at = where.lastIndexOf(QStringLiteral(" @ "));
    const QString stop = where.left(at);
    const QString width = where.mid(at + 3);
    for (const LayoutFinding& finding : findings) {
      if (const KnownLayoutCase* known = knownLayoutCase(stop, width.toInt(), finding)) {
        m_known.insert(known);
        continue;
      }
      Seen& seen = m_seen[{finding.rule, finding.widget}];
      if (seen.stops.isEmpty()) seen.finding = finding;
      if (!seen.stops.contains(stop)) seen.stops.append(stop);
      if (!seen.widths.contains(width)) seen.widths.append(width);
    }
  }
  std::string report() const {
    std::string text;
    for (const auto& [key, seen] : m_seen)
      text += QStringLiteral("  %1 | %2 | %3 | at %4 | %5\n")
                  .arg(seen.stops.join(QStringLiteral(", ")), seen.finding.rule, seen.finding.widget,
                       seen.widths.join(QLatin1Char(',')), seen.finding.detail)
                  .toStdString();
    return text;
  }
  size_t count() const { return m_seen.size(); }

 private:
  std::map<std::pair<QString, QString>, Seen> m_seen;
  std::set<const KnownLayoutCase*> m_known;
};

// Pictures of every stop, for a person to look at, when TAVELO_TOUR_PICTURES is set.
void pictureWhenAsked(const QString& where, const QString& look) {
  if (qEnvironmentVariableIsEmpty("TAVELO_TOUR_PICTURES")) return;
  int index = 0;
  for (QWidget* window : ScreenTour::shownWindows()) {
    sign_in_steps::restPointer(window);
    QString name = QStringLiteral("tour_%1_%2_%3").arg(where, look).arg(index++);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("_"));
    (void)saveScreenshot(window, name);
  }
}

using LayoutLook = std::tuple<ScreenTour::Leg, bool, double>;

class LayoutCheck : public ScreenTour, public ::testing::WithParamInterface<LayoutLook> {};

TEST_P(LayoutCheck, EveryScreenFitsItsWindowAndCanBeReached) {
  const auto [leg, dark, fontScale] = GetParam();
  begin(false, dark, fontScale);
  const QString look =
      QStringLiteral("%1_%2").arg(dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(fontScale);
  FindingBook book;
  int stops = 0;
  walk(leg, kLayoutWidths, [&](const QString& where) {
    ++stops;
    pictureWhenAsked(where, look);
    for (QWidget* window : shownWindows()) book.add(where, auditLayout(window));
  });
  EXPECT_GT(stops, 0);
  EXPECT_EQ(book.count(), 0u) << "layout faults (stop | rule | widget | widths | detail):\n" << book.report();
}

INSTANTIATE_TEST_SUITE_P(LegsThemesAndScales, LayoutCheck,
                         ::testing::Combine(::testing::ValuesIn(ScreenTour::everyLeg()), ::testing::Bool(),
                                            ::testing::Values(1.0, 1.5)),
                         [](const ::testing::TestParamInfo<LayoutLook>& info) {
                           return ScreenTour::nameOf(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_Dark" : "_Light") +
                                  (std::get<2>(info.param) == 1.0 ? "_Scale10" : "_Scale15");
                         });

class OutsideTextCheck : public ScreenTour, public ::testing::WithParamInterface<ScreenTour::Leg> {};

TEST_P(OutsideTextCheck, NoLabelReadsMarkupFromOthersAsRichText) {
  begin(true, false, 1.0);
  FindingBook book;
  int planted = 0;
  walk(GetParam(), {375, 1600}, [&](const QString& where) {
    for (QWidget* window : shownWindows()) {
      for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() &&
            (label->text().contains(QStringLiteral("<b>")) || label->text().contains(QStringLiteral("&lt;b&gt;"))))
          ++planted;
      book.add(where, auditPlainText(window, fake::kHostileMarkers));
    }
  });
  if (GetParam() != Leg::SignIn) {
    EXPECT_GT(planted, 0) << "no outside text with markup was shown: the walk saw none of it";
  }
  EXPECT_EQ(book.count(), 0u) << "labels reading outside text as rich text (stop | rule | widget | widths):\n"
                              << book.report();
}

INSTANTIATE_TEST_SUITE_P(Legs, OutsideTextCheck, ::testing::ValuesIn(ScreenTour::everyLeg()),
                         [](const ::testing::TestParamInfo<ScreenTour::Leg>& info) {
                           return ScreenTour::nameOf(info.param);
                         });

}  // namespace
