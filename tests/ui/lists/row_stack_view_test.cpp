/*
 * Lays out twenty rows of uneven but known heights and checks where they stand, how they scroll,
 * how they are laid out again after the model changes and what a screen reader is told. The
 * heights repeat in rounds of four that add up to 100, the height of the view, so each expected
 * position can be worked out by hand. The fixture sets the delegate, model and size, shows the
 * view and lays it out before each test. Rows inserted later wait for the event loop before they
 * are laid out.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include "lists/row_stack_view.h"

namespace {

// Row r is 10 × (r % 4 + 1) pixels high: 10, 20, 30, 40, 10, ...
int stackRowHeight(int row) { return 10 * (row % 4 + 1); }

// Counts how often it is asked for a height, so a test can tell that a layout took place. The
// counter is mutable because sizeHint() is const.
class StackRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    ++asked;
    return {50, stackRowHeight(index.row())};
  }
  mutable int asked = 0;
};

// Each row's text is its first row number, so a row can still be recognised after others are put
// in front of it.
QStringList stackRows(int count) {
  QStringList rows;
  for (int i = 0; i < count; ++i) rows << QString::number(i);
  return rows;
}

class RowStack : public ::testing::Test {
 protected:
  void SetUp() override {
    view.setItemDelegate(delegate);
    view.setModel(&model);
    // With no frame and no scroll bars the viewport is the full 200 by 100 that the expected
    // numbers rest on.
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 100);
    view.show();
    QApplication::processEvents();
    view.doItemsLayout();
  }
  int topOf(int row) const { return view.visualRect(model.index(row)).top(); }

  QStringListModel model{stackRows(20)};  // 500 pixels: five rounds of 100
  RowStackView view;
  // The view owns it as its QObject parent. It has to stand after the view, because members are
  // built in the order they are declared.
  StackRowDelegate* delegate = new StackRowDelegate(&view);
};

}  // namespace

TEST_F(RowStack, RowsStackInTheirOwnHeightsAndPointsFindTheirRow) {
  EXPECT_EQ(view.contentsSize(), QSize(200, 500));
  EXPECT_EQ(view.visualRect(model.index(0)), QRect(0, 0, 200, 10));
  EXPECT_EQ(view.visualRect(model.index(3)), QRect(0, 60, 200, 40));
  // 500 pixels of rows less the 100 in sight.
  EXPECT_EQ(view.verticalScrollBar()->maximum(), 400);
  EXPECT_EQ(view.verticalScrollBar()->pageStep(), 100);

  // A row's far edge belongs to what comes next: y 59 is still row 2, which covers 30 to 59, and y
  // 60 is row 3. In the same way x 199 is the last column inside and 200 is outside.
  const struct {
    QPoint point;
    int row;
  } hits[] = {{{0, 0}, 0},  {{199, 9}, 0},  {{5, 10}, 1},  {{5, 59}, 2}, {{5, 60}, 3},
              {{5, 99}, 3}, {{200, 5}, -1}, {{-1, 5}, -1}, {{5, -1}, -1}};
  for (const auto& hit : hits)
    EXPECT_EQ(view.indexAt(hit.point).row(), hit.row) << hit.point.x() << "," << hit.point.y();

  view.verticalScrollBar()->setValue(395);  // the last row, 40 high, from 460
  ASSERT_EQ(view.verticalScrollBar()->value(), 395);
  // The row starts at 460 in the contents, and 460 - 395 = 65 in the viewport.
  EXPECT_EQ(topOf(19), 65);
  EXPECT_EQ(view.indexAt(QPoint(5, 99)).row(), 19);
  EXPECT_EQ(view.indexAt(QPoint(5, 0)).row(), 15);  // 360 to 400
  EXPECT_FALSE(view.visualRect(QModelIndex()).isValid());
}

TEST_F(RowStack, RowsAreScrolledToWhereTheHintPutsThem) {
  QScrollBar* bar = view.verticalScrollBar();
  view.scrollTo(model.index(6), QAbstractItemView::PositionAtTop);  // rows 0 to 5 take 130
  EXPECT_EQ(bar->value(), 130);
  view.scrollTo(model.index(6), QAbstractItemView::PositionAtBottom);  // row 6 ends at 160
  EXPECT_EQ(bar->value(), 60);
  view.scrollTo(model.index(6), QAbstractItemView::PositionAtCenter);  // its middle line at 144
  // 144 less half the view's height, 50.
  EXPECT_EQ(bar->value(), 94);
  view.scrollTo(model.index(6), QAbstractItemView::EnsureVisible);  // in sight already
  EXPECT_EQ(bar->value(), 94);
  view.scrollTo(model.index(10), QAbstractItemView::EnsureVisible);  // below: 230 to 260
  // Moves no further than needed: the row's end at 260 meets the bottom edge, 260 - 100 = 160. A
  // row above is brought to the top edge instead.
  EXPECT_EQ(bar->value(), 160);
  view.scrollTo(model.index(1), QAbstractItemView::EnsureVisible);  // above: from 10
  EXPECT_EQ(bar->value(), 10);
}

TEST_F(RowStack, InsertedRowsAreLaidOutTheNextTimeAndTheOthersMoveDown) {
  // The layout in SetUp has asked already, so the count starts again here.
  delegate->asked = 0;
  model.insertRows(0, 2);
  EXPECT_TRUE(view.rowsAwaitLayout());
  QApplication::processEvents();
  EXPECT_FALSE(view.rowsAwaitLayout());
  // Heights go by row number, so the two extra rows count as rows 20 and 21: 500 + 10 + 20.
  EXPECT_EQ(view.contentsSize().height(), 530);
  EXPECT_EQ(topOf(2), 30);
  EXPECT_GT(delegate->asked, 0);

  model.removeRows(0, 5);
  QApplication::processEvents();
  // Four full rounds and one row of 10.
  EXPECT_EQ(view.contentsSize().height(), 410);  // 17 rows, each as high as its place says
  model.setStringList({});
  QApplication::processEvents();
  EXPECT_EQ(view.contentsSize().height(), 0);
  EXPECT_FALSE(view.indexAt(QPoint(5, 5)).isValid());
}

// A screen reader reads the rows as a list's items, each by its text.
TEST_F(RowStack, AScreenReaderFindsTheRowsAsAListsItems) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), model.rowCount());
  EXPECT_EQ(list->child(3)->text(QAccessible::Name), "3");
  EXPECT_EQ(list->indexOfChild(list->child(3)), 3);
  // Both rect() and childAt() use screen coordinates, so the centre can be passed on as it is. The
  // same interface has to come back, not merely an equal one.
  EXPECT_EQ(list->childAt(list->child(3)->rect().center().x(), list->child(3)->rect().center().y()), list->child(3));

  // Rows taken in ahead are named for what they show.
  ASSERT_EQ(list->child(0)->text(QAccessible::Name), "0");
  // Row 0 has just been read under its old name, and no events run before the next reads, so a
  // name remembered by row number or held back until the next layout would show up here.
  model.insertRows(0, 1);
  model.setData(model.index(0), QStringLiteral("older"));
  EXPECT_EQ(list->child(0)->text(QAccessible::Name), "older");
  EXPECT_EQ(list->child(1)->text(QAccessible::Name), "0");
}
