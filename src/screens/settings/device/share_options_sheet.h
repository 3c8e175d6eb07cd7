#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/bottom_sheet.h"

class Navigator;
class QPushButton;

// The two ways of sharing the device information on a sheet along the bottom
// edge: "Share as Screenshot" and "Share as Text". Choosing one closes it.
class ShareOptionsSheet : public BottomSheet {
  Q_OBJECT
 public:
  enum class Choice { Screenshot, Text };

  explicit ShareOptionsSheet(QWidget* parent = nullptr);

  // Shows the sheet on `navigator`; the way chosen, or none when it was closed otherwise.
  static QCoro::Task<std::optional<Choice>> choose(Navigator* navigator);

  QPushButton* screenshotButton() const { return m_screenshot; }
  QPushButton* textButton() const { return m_text; }

 private:
  QPushButton* m_screenshot;
  QPushButton* m_text;
};
