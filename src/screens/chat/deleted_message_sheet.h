#pragma once

#include "widgets/bottom_sheet.h"

class QPushButton;

// The sheet a long press on a deleted message opens along the bottom edge:
// "Delete Message" in red and "Cancel". Its texts follow the window's width
// and the font scale, and the panel grows with them. Either entry closes it.
class DeletedMessageSheet : public BottomSheet {
  Q_OBJECT
 public:
  explicit DeletedMessageSheet(int windowWidth, QWidget* parent = nullptr);

  QPushButton* deleteButton() const { return m_delete; }
  QPushButton* cancelButton() const { return m_cancel; }

 private:
  QPushButton* m_delete;
  QPushButton* m_cancel;
};
