// The page bar's own title font, its centred title and a title that wraps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/root_appearance.h"
#include "widgets/page_bar.h"

TEST(PageBar, ATitleFontOfItsOwnOutlivesAChangeOfAppearance) {
  // The appearance is one shared instance, so a known scale is set first and put back by the last
  // line; tests that run later in the same process would otherwise read sizes at 1.5.
  RootAppearance::instance().apply(false, 1.0);
  PageBar bar(QStringLiteral("Settings"));
  bar.resize(400, PageBar::kHeight);
  bar.show();
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 20);
  bar.setTitleFont(18, QFont::DemiBold);
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 18);
  // The bar's own size follows the scale: 18 × 1.5 = 27. Falling back to the default title font
  // would give 20 × 1.5 = 30, so 27 proves both that the font was kept and that it was scaled.
  RootAppearance::instance().apply(true, 1.5);
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 27);
  EXPECT_EQ(bar.titleLabel()->font().weight(), QFont::DemiBold);
  bar.setColours(Qt::black, Qt::white);
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 27);
  RootAppearance::instance().apply(false, 1.0);
}

TEST(PageBar, ACentredTitleStandsInTheMiddleOfTheBar) {
  PageBar bar(QStringLiteral("Privacy Policy"));
  bar.resize(400, PageBar::kHeight);
  bar.setTitleCentred(true);
  bar.show();
  const QRect title = bar.titleLabel()->geometry();
  EXPECT_TRUE(bar.titleLabel()->alignment() & Qt::AlignHCenter);
  // Centred text in an off-centre label would still look wrong, so the label's own place counts
  // too: its middle must lie between 192 and 208 in a bar 400 wide.
  EXPECT_NEAR(title.center().x(), bar.width() / 2, 8);
}

TEST(PageBar, ATitleTooLongForOneLineWrapsWholeAndTheBarGrowsWithIt) {
  RootAppearance::instance().apply(false, 1.5);
  QWidget page;
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(0, 0, 0, 0);
  auto* bar = new PageBar(QStringLiteral("Verification Settings"));
  column->addWidget(bar);
  column->addStretch(1);
  page.resize(300, 600);
  page.show();
  QCoreApplication::processEvents();
  QLabel* title = bar->titleLabel();
  // Guards the premise: if the title fitted on one line here, the checks on wrapping below would
  // say nothing.
  ASSERT_GT(title->fontMetrics().horizontalAdvance(QStringLiteral("Verification Settings")), title->width())
      << "the title fits: " << title->width();
  EXPECT_EQ(title->text(), QStringLiteral("Verification Settings"));
  EXPECT_GE(title->height(), title->heightForWidth(title->width()));
  EXPECT_GT(bar->height(), PageBar::kHeight);
  // A wide window keeps it on one line in a bar of the usual height.
  page.resize(800, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->height(), PageBar::kHeight);
  bar->setTitle(QStringLiteral("Privacy"));
  EXPECT_EQ(title->text(), QStringLiteral("Privacy"));
  RootAppearance::instance().apply(false, 1.0);
}
