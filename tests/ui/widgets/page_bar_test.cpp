// The page bar's own title font and its centred title.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "look/root_appearance.h"
#include "widgets/page_bar.h"

TEST(PageBar, ATitleFontOfItsOwnOutlivesAChangeOfAppearance) {
  RootAppearance::instance().apply(false, 1.0);
  PageBar bar(QStringLiteral("Settings"));
  bar.resize(400, PageBar::kHeight);
  bar.show();
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 20);
  bar.setTitleFont(18, QFont::DemiBold);
  EXPECT_EQ(bar.titleLabel()->font().pixelSize(), 18);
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
  EXPECT_NEAR(title.center().x(), bar.width() / 2, 8);
}

TEST(PageBar, ATitleTooLongForTheBarIsCutWithAnEllipsisAndComesBackWhole) {
  RootAppearance::instance().apply(false, 1.5);
  PageBar bar(QStringLiteral("Verification Settings"));
  bar.resize(300, PageBar::kHeight);
  bar.show();
  const QString cut = bar.titleLabel()->text();
  ASSERT_GT(bar.titleLabel()->fontMetrics().horizontalAdvance(QStringLiteral("Verification Settings")),
            bar.titleLabel()->contentsRect().width())
      << "the title fits: " << bar.titleLabel()->contentsRect().width();
  EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
  EXPECT_LE(bar.titleLabel()->fontMetrics().horizontalAdvance(cut), bar.titleLabel()->contentsRect().width());
  bar.resize(800, PageBar::kHeight);
  EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Verification Settings"));
  bar.setTitle(QStringLiteral("Privacy"));
  EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Privacy"));
  RootAppearance::instance().apply(false, 1.0);
}
