/*
 * Checks which kept row heights survive when a followed model changes, and in which layout context
 * they can be read back. The shared fixture follows a model, names the context with layOutIn() and
 * only then keeps the heights, since a height offered for a context the list is not laid out in is
 * passed over. The tests then change the model, the context or the kept heights and read the
 * result through find(), which gives an empty optional for a row with nothing kept.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <QStringListModel>

#include "lists/row_heights.h"

namespace {

const RowHeights::Context kNarrowList{420, QSize(420, 700), 1.0, false};

// Five rows "a" to "e" followed, each kept with a height of its own: 10 for
// "a", 20 for "b" and so on.
struct FollowedRows {
  FollowedRows() {
    heights.follow(&model);
    heights.layOutIn(kNarrowList);
    for (int row = 0; row < 5; ++row) heights.keep(row, kNarrowList, {10 * (row + 1), true});
  }
  // Each row's kept height, 0 for none.
  std::vector<int> kept(const RowHeights::Context& context = kNarrowList) const {
    std::vector<int> result;
    // Walks the model's present rows, not the original five, so the result has seven entries after
    // two rows are put in front and two after the new list is set.
    for (int row = 0; row < model.rowCount(); ++row) {
      const std::optional<RowHeights::Kept> found = heights.find(row, context);
      result.push_back(found ? found->height : 0);
    }
    return result;
  }
  QStringListModel model{{"a", "b", "c", "d", "e"}};
  RowHeights heights;
};

}  // namespace

TEST(RowHeights, HeightsGoWithTheirRowsAndChangedRowsForgetTheirs) {
  struct Case {
    const char* change;
    void (*apply)(QStringListModel&);
    std::vector<int> kept;
  };
  // In moveRows the destination counts rows as they stood before the move: taking row 0 to 3 puts
  // "a" in front of "d", so it ends as row 2 and the heights read 20, 30, 10, 40, 50.
  const Case cases[] = {
      {"two rows put in front", [](QStringListModel& m) { m.insertRows(0, 2); }, {0, 0, 10, 20, 30, 40, 50}},
      {"one row put in the middle", [](QStringListModel& m) { m.insertRows(2, 1); }, {10, 20, 0, 30, 40, 50}},
      {"one row added at the end", [](QStringListModel& m) { m.insertRows(5, 1); }, {10, 20, 30, 40, 50, 0}},
      {"two rows removed", [](QStringListModel& m) { m.removeRows(1, 2); }, {10, 40, 50}},
      {"a row moved down", [](QStringListModel& m) { m.moveRows({}, 0, 1, {}, 3); }, {20, 30, 10, 40, 50}},
      {"two rows moved up", [](QStringListModel& m) { m.moveRows({}, 3, 2, {}, 1); }, {10, 40, 50, 20, 30}},
      {"a row's text changed", [](QStringListModel& m) { m.setData(m.index(3), "D"); }, {10, 20, 30, 0, 50}},
      {"a new list",
       [](QStringListModel& m) {
         m.setStringList({"x", "y"});
       },
       {0, 0}},
      {"the rows sorted", [](QStringListModel& m) { m.sort(0, Qt::DescendingOrder); }, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so no change carries over into the next one.
    FollowedRows rows;
    c.apply(rows.model);
    EXPECT_EQ(rows.kept(), c.kept) << c.change;
  }
}

TEST(RowHeights, HeightsHoldOnlyInTheContextTheyWereKeptIn) {
  FollowedRows rows;
  // Each copy differs from kNarrowList in one field, so a comparison of contexts that left that
  // field out would fail below.
  RowHeights::Context wider = kNarrowList;
  wider.width = 600;
  RowHeights::Context taller = kNarrowList;
  taller.window = QSize(420, 900);
  RowHeights::Context larger = kNarrowList;
  larger.textScale = 1.2;
  RowHeights::Context dark = kNarrowList;
  dark.dark = true;
  for (const RowHeights::Context& other : {wider, taller, larger, dark}) {
    EXPECT_EQ(rows.kept(other), std::vector<int>(5, 0));
    rows.heights.keep(0, other, {99, true});  // passed over: the list is not laid out in it
    EXPECT_EQ(rows.kept(), (std::vector<int>{10, 20, 30, 40, 50}));
  }

  // Laid out in the same context again, the heights hold; in another, they are gone.
  rows.heights.layOutIn(kNarrowList);
  EXPECT_EQ(rows.kept(), (std::vector<int>{10, 20, 30, 40, 50}));
  rows.heights.layOutIn(wider);
  EXPECT_EQ(rows.kept(wider), std::vector<int>(5, 0));
  // Coming back does not bring the heights back: laying out in the wider context dropped them
  // instead of setting them aside.
  rows.heights.layOutIn(kNarrowList);
  EXPECT_EQ(rows.kept(), std::vector<int>(5, 0));
}

TEST(RowHeights, AnEstimateIsKeptAsOneAndForgettingDropsEveryRow) {
  FollowedRows rows;
  rows.heights.keep(1, kNarrowList, {77, false});
  const std::optional<RowHeights::Kept> estimate = rows.heights.find(1, kNarrowList);
  ASSERT_TRUE(estimate);
  EXPECT_EQ(estimate->height, 77);
  EXPECT_FALSE(estimate->measured);
  EXPECT_TRUE(rows.heights.find(0, kNarrowList)->measured);
  // Rows run from 0 to 4, so 5 is just past the end and -1 just before the start; both find
  // nothing.
  EXPECT_FALSE(rows.heights.find(5, kNarrowList));
  EXPECT_FALSE(rows.heights.find(-1, kNarrowList));

  rows.heights.forget();
  EXPECT_EQ(rows.kept(), std::vector<int>(5, 0));
  rows.heights.keep(2, kNarrowList, {33, true});  // the context stays
  EXPECT_EQ(rows.kept(), (std::vector<int>{0, 0, 33, 0, 0}));
}

TEST(RowHeights, ANewModelStartsWithNothingKeptAndTheOldOneIsNoLongerFollowed) {
  FollowedRows rows;
  QStringListModel other({"p", "q"});
  rows.heights.follow(&other);
  rows.heights.layOutIn(kNarrowList);
  EXPECT_FALSE(rows.heights.find(0, kNarrowList));
  rows.heights.keep(1, kNarrowList, {12, true});
  // Row 1 is among the removed rows, so the 12 would be lost if this removal were still heard.
  rows.model.removeRows(0, 4);  // the old model's notifications change nothing
  EXPECT_EQ(rows.heights.find(1, kNarrowList)->height, 12);
}
