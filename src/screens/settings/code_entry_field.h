#pragma once

#include <QLineEdit>

// The one-time-code field of the verification and deletion screens: at most
// six characters shown in clear, centred and widely spaced, with "******" as
// its hint and a lock in front. It asks for digits but filters nothing.
class CodeEntryField : public QLineEdit {
  Q_OBJECT
 public:
  explicit CodeEntryField(QWidget* parent = nullptr);

  static constexpr int kMaximumLength = 6;

  // The text at `size` in `colour`; the lock icon is drawn in `iconColour`.
  void applyLook(double size, const QColor& colour, const QColor& iconColour);
};
