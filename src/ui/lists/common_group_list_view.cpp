#include "lists/common_group_list_view.h"

#include <cmath>

#include <QMouseEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

#include "lists/common_groups_list_model.h"
#include "lists/row_picture_cache.h"

CommonGroupListView::CommonGroupListView(QWidget* parent)
    : KeyboardListView(parent),
      m_pictures(new RowPictureCache(this)),
      m_delegate(new CommonGroupDelegate(m_pictures, this)),
      m_avatarAnimation(new QVariantAnimation(this)) {
  setItemDelegate(m_delegate);
  setAccessibleName(QStringLiteral("Groups in common"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSelectionMode(QAbstractItemView::NoSelection);
  setMouseTracking(true);
  setUniformItemSizes(true);
  viewport()->setAutoFillBackground(false);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  connect(m_pictures, &RowPictureCache::arrived, viewport(), qOverload<>(&QWidget::update));
  m_avatarAnimation->setDuration(kAvatarAnimationMs);
  connect(m_avatarAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& diameter) {
    CommonGroupDelegate::Look look = m_delegate->look();
    look.avatarDiameter = diameter.toDouble();
    showLook(look);
  });
  connect(this, &KeyboardListView::keyActivated, this, &CommonGroupListView::groupActivated);
}

void CommonGroupListView::setGroupsModel(CommonGroupsListModel* model) {
  m_model = model;
  setModel(model);
  connect(model, &QAbstractItemModel::modelReset, this, &CommonGroupListView::fitRows);
  fitRows();
}

void CommonGroupListView::setLook(CommonGroupDelegate::Look look) {
  // The picture is cut once, at the size the avatar ends at.
  look.pictureDiameter = look.avatarDiameter;
  const double target = m_avatarAnimation->state() == QAbstractAnimation::Running
                            ? m_avatarAnimation->endValue().toDouble()
                            : m_delegate->look().avatarDiameter;
  const bool grows = m_hasLook && isVisible() && std::abs(target - look.avatarDiameter) >= 0.5;
  m_hasLook = true;
  if (!grows) {
    // Nothing new for the avatar (or nobody sees it yet): the rest of the look applies at once.
    if (m_avatarAnimation->state() == QAbstractAnimation::Running)
      look.avatarDiameter = m_delegate->look().avatarDiameter;
    showLook(look);
    return;
  }
  const double shown = m_delegate->look().avatarDiameter;
  m_avatarAnimation->stop();
  look.avatarDiameter = shown;
  showLook(look);
  m_avatarAnimation->setStartValue(shown);
  m_avatarAnimation->setEndValue(look.pictureDiameter);
  m_avatarAnimation->start();
}

void CommonGroupListView::showLook(const CommonGroupDelegate::Look& look) {
  m_delegate->setLook(look);
  // The rows' height changed with the look.
  scheduleDelayedItemsLayout();
  fitRows();
  viewport()->update();
}

QSize CommonGroupListView::sizeHint() const {
  const int rows = m_model ? m_model->rowCount() : 0;
  if (rows == 0) return {0, 0};
  const int rowHeight = m_delegate->sizeHint(QStyleOptionViewItem(), m_model->index(0)).height();
  return {0, rows * rowHeight};
}

void CommonGroupListView::fitRows() {
  setFixedHeight(sizeHint().height());
  updateGeometry();
}

void CommonGroupListView::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) return;
  if (m_delegate->avatarRect(visualRect(index)).contains(event->position().toPoint()))
    emit avatarActivated(index.row());
  else
    emit groupActivated(index.row());
}

void CommonGroupListView::wheelEvent(QWheelEvent* event) {
  // The page around the list scrolls.
  event->ignore();
}
