#pragma once

#include <gtest/gtest.h>

class QLineEdit;

// The empty `field` shows its whole hint: on its one line as its placeholder,
// with room for all of it, or wrapped over it in as many lines as the hint
// needs, inside the field.
[[nodiscard]] ::testing::AssertionResult showsWholeHint(const QLineEdit* field);
