#pragma once

#include <optional>

#include <qcoro/qcorotask.h>

#include "widgets/rounded_dialog.h"

class Navigator;
class QPushButton;

// The two ways of sharing the device information, under a drag handle:
// "Share as Screenshot" and "Share as Text". Choosing one closes the sheet.
class ShareOptionsSheet : public RoundedDialog {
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
