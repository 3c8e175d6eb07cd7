#pragma once

#include "lists/common_group_delegate.h"
#include "lists/keyboard_list_view.h"

class CommonGroupsListModel;
class QVariantAnimation;
class RowPictureCache;

// The shared groups inside a page that scrolls as a whole: the list has no
// scrolling of its own and is exactly as tall as its rows. A click on a row
// reports it; a click on its avatar reports that instead, and Enter or Space
// reports the keyboard's current row. Once the list is shown, a new avatar
// size is reached in a 200 ms animation.
class CommonGroupListView : public KeyboardListView {
  Q_OBJECT
 public:
  explicit CommonGroupListView(QWidget* parent = nullptr);

  void setGroupsModel(CommonGroupsListModel* model);
  CommonGroupsListModel* groupsModel() const { return m_model; }
  void setLook(CommonGroupDelegate::Look look);
  CommonGroupDelegate* groupDelegate() const { return m_delegate; }
  // The avatar size on its way to a new one (stopped when none is under way).
  QVariantAnimation* avatarAnimation() const { return m_avatarAnimation; }
  static constexpr int kAvatarAnimationMs = 200;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  void groupActivated(int row);
  void avatarActivated(int row);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void fitRows();
  void showLook(const CommonGroupDelegate::Look& look);

  CommonGroupsListModel* m_model = nullptr;
  RowPictureCache* m_pictures;
  CommonGroupDelegate* m_delegate;
  QVariantAnimation* m_avatarAnimation;
  bool m_hasLook = false;
};
