/*
 * Paints group members as rows and reports which part of a row was released on: the menu button,
 * the avatar or the rest. The delegate works out the rectangles and the view's hit-testing asks it
 * for the same ones, so the visible and clickable places agree. The kind, fixed at construction,
 * decides which lines, marks and buttons a row has; the look can change later and sets the sizes,
 * so changing it forces a new layout. Pictures come through a cache owned by the view, whose
 * arrivals repaint the viewport.
 */
#include "lists/group_member_list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "lists/group_member_list_model.h"
#include "lists/round_avatar.h"
#include "lists/row_picture_cache.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"

namespace {

// Used by both sizeHint() and paint(), so the measured height and the drawn lines agree.
constexpr int kMemberLineGap = 3;

}  // namespace

// Paints one member: the avatar (the picture, else the initial on the
// member's colour) with the administrator mark, the name, the number, the
// join line with the "Admin" chip, and on the group page the menu button.
class GroupMemberDelegate : public QStyledItemDelegate {
 public:
  GroupMemberDelegate(GroupMemberListView::Kind kind, QObject* parent) : QStyledItemDelegate(parent), m_kind(kind) {}

  void setLook(GroupMemberListView::Look look) { m_look = look; }
  void setPictures(RowPictureCache* pictures) { m_pictures = pictures; }

  // At font scale 1 the group page gives 45 when narrow, 56 in between and 64 when wide (56 * 1.15
  // = 64.4); the search page gives 52, or 60 when wide.
  int avatarDiameter() const {
    if (m_kind == GroupMemberListView::Kind::SearchPage)
      return qRound((m_look.wide ? 2 * 29.9 : 2 * 26.0) * m_look.fontScale);
    const double base = m_look.narrow ? 45 : 56;
    return qRound(base * (m_look.wide ? 1.15 : 1.0) * m_look.fontScale);
  }
  // Stops growing at a font scale of 1.4, where it is 22, so that very large fonts do not lose
  // still more width to padding.
  int padding() const { return qRound(16 * std::min(m_look.fontScale, 1.4)); }
  QRect avatarRect(const QRect& row) const {
    const int diameter = avatarDiameter();
    return {row.left() + padding(), row.top() + (row.height() - diameter) / 2, diameter, diameter};
  }
  // The null rectangle means "no menu button"; paint(), the mouse handling and the menu key all
  // test for it.
  QRect menuRect(const QRect& row) const {
    if (m_kind == GroupMemberListView::Kind::SearchPage) return {};
    const int edge = qRound(40 * m_look.fontScale);
    return {row.right() - padding() - edge + 1, row.top() + (row.height() - edge) / 2, edge, edge};
  }

  QFont nameFont() const { return font(16, QFont::DemiBold); }
  QFont numberFont() const { return font(13); }
  QFont joinedFont() const { return font(11); }
  QFont chipFont() const { return font(9, QFont::DemiBold); }

  // The number line is counted even for a member without a number. The height then depends on the
  // kind and the look alone, as uniform item sizes require.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    int lines = QFontMetrics(nameFont()).height() + kMemberLineGap + QFontMetrics(numberFont()).height();
    if (m_kind == GroupMemberListView::Kind::GroupPage)
      lines += kMemberLineGap + QFontMetrics(joinedFont()).height() + 2;
    const int vertical = qRound(10 * m_look.fontScale);
    // On a narrow group page at scale 1, font heights of 19, 15 and 13 make 55 with the gaps, more
    // than the avatar's 45, so the row is 20 + 55 = 75 high.
    return {option.rect.width(), 2 * vertical + std::max(avatarDiameter(), lines)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ThemeData theme = AppTheme::current();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(row, theme.hover);

    const QRect avatar = avatarRect(row);
    paintRoundAvatar(*painter, avatar,
                     // A picture that has not come, or never comes, leaves the initial, as in the chat list.
                     {.colour = AppTheme::getRandomColor(index.data(GroupMemberListModel::AvatarKeyRole).toString()),
                      .picture = index.data(GroupMemberListModel::PictureRole).toString(),
                      .initial = index.data(GroupMemberListModel::InitialRole).toString(),
                      .initialFont = font(avatar.height() * 0.4, QFont::DemiBold),
                      .initialUntilPictureShows = true},
                     m_pictures);
    const bool admin = index.data(GroupMemberListModel::IsAdminRole).toBool();
    if (admin && m_kind == GroupMemberListView::Kind::GroupPage) {
      const int mark = qRound(avatar.width() * 0.36);
      // An avatar of 45 gets a mark of 16, placed so that it reaches one pixel beyond the avatar's
      // right and bottom edges.
      const QRect badge(avatar.right() - mark + 2, avatar.bottom() - mark + 2, mark, mark);
      painter->setPen(QPen(theme.dark ? QColor(Qt::black) : QColor(Qt::white), 1.5));
      painter->setBrush(AppTheme::blue());
      painter->drawEllipse(badge);
      AppIcon::paint(*painter, badge.adjusted(2, 2, -2, -2), QStringLiteral("verified"), Qt::white, mark * 0.7);
    }

    const int left = avatar.right() + 1 + padding() * 3 / 4;
    const QRect menu = menuRect(row);
    const int right = (menu.isNull() ? row.right() - padding() : menu.left() - 4);
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics numberMetrics(numberFont());
    const QFontMetrics joinedMetrics(joinedFont());
    const QString mobile = index.data(GroupMemberListModel::MobileRole).toString();
    const bool searchPage = m_kind == GroupMemberListView::Kind::SearchPage;
    // Counts just the lines this member shows, unlike sizeHint(). On the group page a member
    // without a number has the remaining lines centred in a row of unchanged height.
    int height = nameMetrics.height();
    if (searchPage || !mobile.isEmpty()) height += kMemberLineGap + numberMetrics.height();
    if (!searchPage) height += kMemberLineGap + joinedMetrics.height() + 2;
    int top = row.top() + (row.height() - height) / 2;

    // The name, with the search page's blue "Admin" chip after it.
    const QString name = index.data(GroupMemberListModel::NameRole).toString();
    int chipWidth = 0;
    const QFontMetrics chipMetrics(chipFont());
    if (admin && searchPage) chipWidth = chipMetrics.horizontalAdvance(QStringLiteral("Admin")) + 12;
    painter->setFont(nameFont());
    painter->setPen(AppTheme::getTextColor());
    // The chip's room is taken off before the name is shortened, so a long name gives way to the
    // chip: with 200 available and a chip of 40, the name gets 152.
    const int nameWidth = std::max(0, right - left - (chipWidth ? chipWidth + 8 : 0));
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, nameWidth);
    painter->drawText(QRect(left, top, nameWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shownName);
    if (chipWidth) {
      // Placed after the shortened name as it is shown, so the chip follows a short name closely
      // and does not stand at the row's right end.
      const QRect chip(left + nameMetrics.horizontalAdvance(shownName) + 8,
                       top + (nameMetrics.height() - chipMetrics.height() - 4) / 2, chipWidth,
                       chipMetrics.height() + 4);
      drawChip(*painter, chip, AppTheme::blue(), Qt::white);
    }
    top += nameMetrics.height() + kMemberLineGap;

    // The search page keeps this line's place even when the number is empty; the condition has to
    // match the one used for the height above.
    if (searchPage || !mobile.isEmpty()) {
      painter->setFont(numberFont());
      painter->setPen(AppTheme::getTextColor(false));
      painter->drawText(QRect(left, top, std::max(0, right - left), numberMetrics.height()),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        numberMetrics.elidedText(mobile, Qt::ElideRight, std::max(0, right - left)));
      top += numberMetrics.height() + kMemberLineGap;
    }

    if (!searchPage) {
      const QString joined = index.data(GroupMemberListModel::JoinedRole).toString();
      painter->setFont(joinedFont());
      painter->setPen(AppTheme::getTextColor(false));
      const int joinedWidth = joinedMetrics.horizontalAdvance(joined);
      painter->drawText(QRect(left, top, joinedWidth + 1, joinedMetrics.height() + 2), Qt::AlignLeft | Qt::AlignVCenter,
                        joined);
      if (admin) {
        const int width = chipMetrics.horizontalAdvance(QStringLiteral("Admin")) + 12;
        // With no join text the chip moves to the line's start, without the gap of 8.
        const QRect chip(left + joinedWidth + (joined.isEmpty() ? 0 : 8), top, width, chipMetrics.height() + 4);
        drawChip(*painter, chip, AppTheme::withOpacity(theme.primary, 0.15), AppTheme::getTextColor());
      }
      AppIcon::paint(*painter, menu, QStringLiteral("more_vert"), AppTheme::getTextColor(false), menu.height() * 0.6);
    }
    painter->setPen(theme.divider);
    // Starts under the texts and not under the avatar, and is drawn for the last row too.
    painter->drawLine(QPoint(left, row.bottom()), QPoint(row.right(), row.bottom()));
    if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, row);
    painter->restore();
  }

 private:
  // Callers pass sizes for scale 1; the user's scale is applied here.
  QFont font(double size, int weight = QFont::Normal) const {
    return AppTheme::current().font(size * m_look.fontScale, weight);
  }

  // Leaves its own pen, brush and font on the painter, so whatever is drawn after a chip must set
  // what it needs.
  void drawChip(QPainter& painter, const QRect& chip, const QColor& fill, const QColor& text) const {
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(chip, chip.height() / 2.0, chip.height() / 2.0);
    painter.setPen(text);
    painter.setFont(chipFont());
    painter.drawText(chip, Qt::AlignCenter, QStringLiteral("Admin"));
  }

  GroupMemberListView::Kind m_kind;
  GroupMemberListView::Look m_look;
  // Borrowed from the view, which sets it right after creating the delegate.
  RowPictureCache* m_pictures = nullptr;
};

// The delegate and the cache are children of the view, so Qt deletes them with it.
GroupMemberListView::GroupMemberListView(Kind kind, QWidget* parent)
    : KeyboardListView(parent), m_delegate(new GroupMemberDelegate(kind, this)), m_pictures(new RowPictureCache(this)) {
  m_delegate->setPictures(m_pictures);
  setItemDelegate(m_delegate);
  setAccessibleName(QStringLiteral("Members"));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setMouseTracking(true);
  setFrameShape(QFrame::NoFrame);
  // Hover events let the view know the row under the pointer, which paint() sees as
  // State_MouseOver.
  viewport()->setAttribute(Qt::WA_Hover);
  viewport()->setCursor(Qt::PointingHandCursor);
  viewport()->setAutoFillBackground(false);
  connect(m_pictures, &RowPictureCache::arrived, viewport(), qOverload<>(&QWidget::update));
  connect(this, &KeyboardListView::keyActivated, this, &GroupMemberListView::memberActivated);
  // The menu opens where its button is; a row without one (the search page) has no menu.
  connect(this, &KeyboardListView::rowMenuRequested, this, [this](int row) {
    const QRect menu = menuRect(row);
    if (!menu.isNull()) emit menuRequested(row, viewport()->mapToGlobal(menu.bottomLeft()));
  });
}

void GroupMemberListView::setMemberModel(GroupMemberListModel* model) {
  m_model = model;
  setModel(model);
}

// The look changes the row height as well as the painting, so the rows are laid out again before
// contentHeight() and the drawn list can agree.
void GroupMemberListView::setLook(Look look) {
  m_delegate->setLook(look);
  scheduleDelayedItemsLayout();
  viewport()->update();
}

// One measured row stands for all, which holds because sizeHint() ignores the index. Without a
// model or rows the result is 0.
int GroupMemberListView::contentHeight() const {
  if (!m_model || m_model->rowCount() == 0) return 0;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, viewport()->width(), 0);
  return m_model->rowCount() * m_delegate->sizeHint(option, m_model->index(0)).height();
}

// visualRect() takes scrolling into account, so the result is valid only until the list scrolls or
// is laid out again. The row must exist in the model; only a view without a model is answered with
// a null rectangle.
QRect GroupMemberListView::avatarRect(int row) const {
  return m_model ? m_delegate->avatarRect(visualRect(m_model->index(row))) : QRect();
}

QRect GroupMemberListView::menuRect(int row) const {
  return m_model ? m_delegate->menuRect(visualRect(m_model->index(row))) : QRect();
}

// The base class handles the release first, then a left release on a row emits exactly one of
// three signals. With a row 400 wide on a narrow group page at scale 1, the avatar spans 16 to 60
// and the menu button 344 to 383: within their heights, x = 30 reports the avatar and x = 350 the
// menu, while x = 200 reports the member.
void GroupMemberListView::mouseReleaseEvent(QMouseEvent* event) {
  QListView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !m_model) return;
  const QPoint at = event->position().toPoint();
  // Below the last row there is no index, and the release reports nothing.
  const QModelIndex index = indexAt(at);
  if (!index.isValid()) return;
  const int row = index.row();
  const QRect menu = menuRect(row);
  if (!menu.isNull() && menu.contains(at))
    emit menuRequested(row, viewport()->mapToGlobal(menu.bottomLeft()));
  else if (avatarRect(row).contains(at))
    emit avatarActivated(row);
  else
    emit memberActivated(row);
}
