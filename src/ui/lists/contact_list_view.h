#pragma once

#include "lists/keyboard_list_view.h"

class ContactListDelegate;
class ContactListModel;
class RowPictureCache;

// The users of group creation over ContactListModel, painted rows with a
// divider between them: avatar, title, subtitle and the selection mark;
// chosen rows are tinted. A click anywhere on a row, or Enter or Space on the
// keyboard's current row (which wears the focus mark), reports it.
class ContactListView : public KeyboardListView {
  Q_OBJECT

 public:
  explicit ContactListView(QWidget* parent = nullptr);

  void setContactModel(ContactListModel* model);
  // Sizes follow the user's font scale.
  void setFontScale(double fontScale);
  // The height all rows take: the page scrolls, not the list.
  int contentHeight() const;

 signals:
  void contactActivated(int row);

 private:
  ContactListModel* m_model = nullptr;
  ContactListDelegate* m_delegate;
  RowPictureCache* m_pictures;
};
