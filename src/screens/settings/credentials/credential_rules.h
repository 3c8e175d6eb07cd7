#pragma once

#include <optional>

#include <QString>

// The saved-credentials screen's rules that need no widget.
namespace credential_rules {

// The screen's size factor: 0.9 below 360 logical pixels of window width,
// 1.1 from 600, 1.0 in between.
double scaleFor(int windowWidth);

// How many characters a nickname, user name or password may have.
inline constexpr int kFieldLimit = 30;
// The message under a field when it is refused: `emptyMessage` for nothing or
// only blanks, "Max 30 characters" for more than 30 (counted before trimming);
// nullopt when it passes.
std::optional<QString> fieldError(const QString& text, const QString& emptyMessage);

}  // namespace credential_rules
