#pragma once

#include <QPoint>

#include "lists/keyboard_list_view.h"

class GroupMemberListModel;
class GroupMemberDelegate;
class RowPictureCache;

// The members of a group over GroupMemberListModel, painted rows (no widget
// per member). On the group page a row has a menu button at its right end; on
// the search page it has none. A click reports the row, the avatar or the
// menu button; on the keyboard's current row (which wears the focus mark)
// Enter or Space reports the row, and the menu key or Shift+F10 its menu.
class GroupMemberListView : public KeyboardListView {
  Q_OBJECT

 public:
  enum class Kind { GroupPage, SearchPage };
  // The sizes of the rows: the window's width class and the user's font scale.
  struct Look {
    bool narrow = true;  // below 600
    bool wide = false;   // from 1200
    double fontScale = 1;
  };

  explicit GroupMemberListView(Kind kind, QWidget* parent = nullptr);

  void setMemberModel(GroupMemberListModel* model);
  GroupMemberListModel* memberModel() const { return m_model; }
  void setLook(Look look);
  // The height all rows take, for a page that scrolls as a whole.
  int contentHeight() const;
  // Where the row's avatar and menu button lie, in viewport coordinates.
  QRect avatarRect(int row) const;
  QRect menuRect(int row) const;

 signals:
  void memberActivated(int row);
  void avatarActivated(int row);
  // The menu button of `row`, at `globalPosition` (the button's lower left corner).
  void menuRequested(int row, QPoint globalPosition);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  GroupMemberListModel* m_model = nullptr;
  GroupMemberDelegate* m_delegate;
  RowPictureCache* m_pictures;
};
