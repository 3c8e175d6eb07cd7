// The privacy page: its width classes, its way back, and what can be copied.
#include <QScrollArea>

#include "settings/privacy_policy_screen.h"
#include "settings_fixture.h"
#include "widgets/page_bar.h"

namespace {
// Adds nothing to the fixture and only gives these tests a suite name of their own.
class PrivacyPolicyTest : public SettingsTest {};
}  // namespace

TEST_F(PrivacyPolicyTest, TheColumnFollowsTheWidthClass) {
  auto* page = open(new PrivacyPolicyScreen, QStringLiteral("/privacy-policy"), {599, 800});
  // The widths sit on the edges of the classes: 899 is still a tablet and 900 is already a
  // desktop, where the column is first limited, to 800. QWIDGETSIZE_MAX is Qt's value for no
  // limit.
  const struct {
    int width;
    privacy_policy_rules::WidthClass widthClass;
    int limit;
  } rows[] = {{599, privacy_policy_rules::WidthClass::mobile, QWIDGETSIZE_MAX},
              {899, privacy_policy_rules::WidthClass::tablet, QWIDGETSIZE_MAX},
              {900, privacy_policy_rules::WidthClass::desktop, 800},
              {1600, privacy_policy_rules::WidthClass::large, 1100}};
  for (const auto& row : rows) {
    navigator->resize(row.width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->widthClass(), row.widthClass) << row.width;
    EXPECT_EQ(page->column()->maximumWidth(), row.limit) << row.width;
    EXPECT_LE(page->column()->width(), row.limit) << row.width;
  }
  const QList<QLabel*> selectable = page->selectableTexts();
  ASSERT_EQ(selectable.size(), 2);
  for (QLabel* label : selectable) EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
  // The page has many more labels than the two that can be selected, so the count of two above is
  // a real choice.
  EXPECT_GT(page->column()->findChildren<QLabel*>().size(), 20);
}

TEST_F(PrivacyPolicyTest, BackReturnsOrLeadsHomeWhenNothingIsBelow) {
  auto* page = open(new PrivacyPolicyScreen, QStringLiteral("/privacy-policy"));
  tap(page->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");

  navigator->replaceAll(QStringLiteral("/splash"));
  QWidget* below = navigator->topPage();
  // The page is pushed on top of the splash, which is then removed from beneath it. That leaves a
  // depth of one, so back has nothing to return to and must open "/home" itself.
  auto* alone = new PrivacyPolicyScreen;
  navigator->push(alone, QStringLiteral("/privacy-policy"));
  navigator->remove(below);
  ASSERT_EQ(navigator->depth(), 1);
  tap(alone->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");
}
