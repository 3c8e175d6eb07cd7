/*
 * Compares each row's place and height on a sheet with the panel and with the row's own wishes,
 * and stops at the first row that fails. An empty list passes.
 */
#include "support/sheet_rows.h"

#include <string>

#include <QAbstractButton>
#include <QWidget>

#include "widgets/bottom_sheet.h"

namespace {

// The drag handle ends 16 below the panel's top.
constexpr int kSheetHandleBottom = 16;

std::string sheetRowName(const QWidget* row) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(row)) return button->text().trimmed().toStdString();
  return sheetRowName(row);
}

}  // namespace

::testing::AssertionResult holdsItsRowsWhole(const BottomSheet* sheet, const QList<QWidget*>& rows) {
  const QRect panel = sheet->panelRect();
  // Only the top edge moves: a panel starting at y 100 leaves room from y 116.
  const QRect belowHandle = panel.adjusted(0, kSheetHandleBottom, 0, 0);
  for (const QWidget* row : rows) {
    // A row's own position is relative to its parent, so it is mapped to the sheet, which must be
    // an ancestor of the row.
    const QRect shown(row->mapTo(sheet, QPoint(0, 0)), row->size());
    // The larger of hint and minimum counts: a hint of 40 with a minimum of 48 asks for 48.
    const int asked = row->sizeHint().expandedTo(row->minimumSize()).height();
    if (!belowHandle.contains(shown))
      return ::testing::AssertionFailure()
             << sheetRowName(row) << " at y " << shown.y() << " to " << shown.bottom()
             << " is not inside the panel below its handle, y " << belowHandle.y() << " to " << belowHandle.bottom();
    if (row->height() < asked)
      return ::testing::AssertionFailure()
             << sheetRowName(row) << " is " << row->height() << " high, squeezed below the " << asked << " it asks for";
  }
  return ::testing::AssertionSuccess();
}
