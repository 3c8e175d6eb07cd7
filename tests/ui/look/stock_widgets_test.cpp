// The toolkit's own widgets drawn in the theme's colours: what Fusion would
// otherwise paint in its fixed colours or from base cells that vanish on a card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "widgets/date_picker.h"

namespace {

// Sum of the three channel differences, from 0 to 765, with alpha left out: (10, 20, 30) against
// (13, 20, 28) gives 3 + 0 + 2 = 5.
int distance(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// The largest colour distance from `reference` over the pixels of `area`.
int farthestFrom(const QImage& image, const QRect& area, const QColor& reference) {
  int farthest = 0;
  // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops. An
  // empty area yields 0.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      farthest = qMax(farthest, distance(image.pixelColor(x, y), reference));
  return farthest;
}

int greenPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Only a clear lead counts as green: (60, 121, 60) does, (60, 120, 60) does not. Fully
      // transparent pixels are passed over, whatever colour they carry.
      if (c.alpha() > 0 && c.green() > c.red() + 60 && c.green() > c.blue() + 60) ++count;
    }
  return count;
}

// The parameter tells whether the dark theme is on; theme() returns the same theme's data, so
// expectations follow what SetUp applied.
class StockWidgetsTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { RootAppearance::instance().apply(GetParam(), 1.0); }
  // The appearance is one instance for the whole process, so it goes back to light at scale 1 for
  // whichever test runs next.
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }
  ThemeData theme() const { return GetParam() ? AppTheme::darkTheme() : AppTheme::lightTheme(); }
};

// Gives the test names a readable ending, Light or Dark, in place of an index.
std::string themeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; }

}  // namespace

TEST_P(StockWidgetsTest, CheckBoxIndicatorsStandOutFromTheCard) {
  // A card as the sign-up form draws it: the surface colour behind the box.
  QWidget card;
  QPalette background = card.palette();
  background.setColor(QPalette::Window, theme().surface);
  card.setPalette(background);
  card.setAutoFillBackground(true);
  auto* column = new QVBoxLayout(&card);
  auto* unticked = new QCheckBox(QStringLiteral("I agree"));
  auto* ticked = new QCheckBox(QStringLiteral("I agree"));
  ticked->setChecked(true);
  column->addWidget(unticked);
  column->addWidget(ticked);
  card.resize(200, 100);
  card.show();
  const QImage picture = card.grab().toImage();
  for (QCheckBox* box : {unticked, ticked}) {
    QStyleOptionButton option;
    option.initFrom(box);
    // The style answers in the check box's own coordinates, while the picture is of the whole
    // card, so the rectangle is mapped before its pixels are read.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    ASSERT_FALSE(indicator.isEmpty());
    const QRect onCard(box->mapTo(&card, indicator.topLeft()), indicator.size());
    // One pixel far enough from the surface will do, be it border or tick, so this holds for the
    // unticked box as well.
    EXPECT_GT(farthestFrom(picture, onCard, theme().surface), 200) << "ticked " << box->isChecked();
  }
}

TEST_P(StockWidgetsTest, TheCalendarOfTheDatePickerTakesTheThemesColours) {
  DatePicker picker(QDate(2000, 1, 15), QDate(1900, 1, 1), QDate(2030, 12, 31));
  picker.resize(picker.sizeHint());
  picker.show();
  QCalendarWidget* calendar = picker.calendar();
  // These are the object names Qt gives the inner parts of its calendar. The lookups are asserted
  // because a part that is not found comes back as null.
  for (const char* name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
    auto* arrow = calendar->findChild<QToolButton*>(QString::fromLatin1(name));
    ASSERT_NE(arrow, nullptr) << name;
    const QImage picture = arrow->grab().toImage();
    EXPECT_EQ(greenPixels(picture), 0) << name;
    // The arrow is drawn at all, in the theme's text colour.
    EXPECT_GT(farthestFrom(picture, picture.rect(), theme().dialogBackground), 150) << name;
  }
  auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  ASSERT_NE(bar, nullptr);
  const QImage barPicture = bar->grab().toImage();
  // A point near the corner, clear of the arrows and the month's name, shows the bare background.
  EXPECT_EQ(barPicture.pixelColor(2, 2), theme().dialogBackground);

  auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
  ASSERT_NE(days, nullptr);
  EXPECT_EQ(days->palette().color(QPalette::Base), theme().dialogBackground);
  EXPECT_EQ(days->palette().color(QPalette::AlternateBase), theme().dialogBackground);  // the weekday header
  EXPECT_EQ(days->palette().color(QPalette::Text), theme().bodyText);
  EXPECT_EQ(days->palette().color(QPalette::Highlight), theme().primary);
  // QCalendarWidget writes weekends in red unless their format is set.
  for (Qt::DayOfWeek weekend : {Qt::Saturday, Qt::Sunday})
    EXPECT_EQ(calendar->weekdayTextFormat(weekend).foreground().color(), theme().bodyText) << weekend;
  EXPECT_EQ(calendar->headerTextFormat().foreground().color(), theme().secondaryText);
  EXPECT_EQ(greenPixels(calendar->grab().toImage()), 0);
}

TEST_P(StockWidgetsTest, ScrollBarsAreThinWithAHandleInTheThemesGrey) {
  QWidget page;
  page.setAutoFillBackground(true);
  auto* bar = new QScrollBar(Qt::Vertical, &page);
  bar->setRange(0, 100);
  // A handle takes pageStep / (range + pageStep) of the track: 100 / 200 is half, so of 200 pixels
  // about the upper 100 are handle while the value is 0. That is why y = 20 is read as handle and
  // y = 180 as track.
  bar->setPageStep(100);  // the handle fills half the track
  bar->setGeometry(0, 0, bar->sizeHint().width(), 200);
  page.resize(40, 200);
  page.show();
  EXPECT_EQ(bar->sizeHint().width(), 8);
  // The handle is the theme's half-transparent grey over the page; no step buttons take room.
  const QColor page_ = theme().background;
  const QColor handle = theme().scrollHandle;
  const double alpha = handle.alphaF();
  // Ordinary blending over an opaque page: with alpha 0.5, a channel of 0 over 1 gives 0.5.
  const QColor expected = QColor::fromRgbF(handle.redF() * alpha + page_.redF() * (1 - alpha),
                                           handle.greenF() * alpha + page_.greenF() * (1 - alpha),
                                           handle.blueF() * alpha + page_.blueF() * (1 - alpha));
  const QImage picture = page.grab().toImage();
  // x = 4 is the middle of the 8 pixels. A distance of 6 leaves about 2 per channel for rounding.
  EXPECT_LE(distance(picture.pixelColor(4, 20), expected), 6);
  EXPECT_LE(distance(picture.pixelColor(4, 180), page_), 6);  // the track shows the page
}

TEST_P(StockWidgetsTest, KeyboardFocusRingsTakeTheFocusedBorderColour) {
  QImage canvas(60, 24, QImage::Format_ARGB32_Premultiplied);
  // Clears the canvas to the background before drawing, so a ring that is not drawn reads back as
  // the background. The pixel returned lies halfway down the left edge, where a frame would pass.
  const auto ringAt = [&](QStyle::State state) {
    canvas.fill(theme().background);
    QStyleOptionFocusRect option;
    option.rect = canvas.rect();
    option.state = state;
    option.palette = QApplication::palette();
    QPainter painter(&canvas);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    painter.end();
    return canvas.pixelColor(0, 12);
  };
  EXPECT_EQ(ringAt(QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange), theme().inputFocusedBorder);
  EXPECT_EQ(ringAt(QStyle::State_HasFocus), theme().background) << "a click shows no ring";
}

INSTANTIATE_TEST_SUITE_P(Themes, StockWidgetsTest, ::testing::Values(false, true), themeName);
