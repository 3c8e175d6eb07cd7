#pragma once

#include <gtest/gtest.h>

#include <QList>

class BottomSheet;
class QWidget;

// Each of `rows` lies whole inside `sheet`'s panel, below its drag handle,
// at no less than the height it asks for: a larger font scale's texts are
// neither cut at the panel's edge nor squeezed.
[[nodiscard]] ::testing::AssertionResult holdsItsRowsWhole(const BottomSheet* sheet, const QList<QWidget*>& rows);
