/*
 * Paints contacts as rows and turns a click or the keyboard's activation into one signal carrying
 * the row number. The view creates a delegate, which measures and paints, and a picture cache,
 * which the delegate only borrows. Paint reads what it shows from the model's roles each time, so
 * the delegate keeps no row data, just the font scale and the cache pointer. When the cache
 * reports an arrival the whole viewport is repainted, and paint looks for its pictures again.
 */
#include "lists/contact_list_view.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "lists/contact_list_model.h"
#include "lists/round_avatar.h"
#include "lists/row_picture_cache.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"

namespace {
// Read once at static initialization, so it stays fixed for the run, while paint asks the theme
// for the text, grey and divider colours each time.
const QColor kContactBlue = AppTheme::blue();
}

class ContactListDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setFontScale(double fontScale) { m_scale = fontScale; }
  void setPictures(RowPictureCache* pictures) { m_pictures = pictures; }

  // Both text lines are counted even for a contact without a subtitle, and the index is ignored.
  // All rows therefore get one height, which the view's uniform sizes and contentHeight() rely on.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    const int lines = QFontMetrics(font(16, QFont::Medium)).height() + 2 + QFontMetrics(font(13)).height();
    // At scale 1, font heights of 19 and 15 make 36 with the gap, less than the avatar's 40, so
    // the row is 24 + 40 = 64 high. Larger fonts take over once their lines outgrow the avatar.
    return {option.rect.width(), qRound(24 * m_scale) + std::max(qRound(40 * m_scale), lines)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ThemeData theme = AppTheme::current();
    const QRect row = option.rect;
    const bool selected = index.data(ContactListModel::SelectedRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (selected) painter->fillRect(row, AppTheme::withOpacity(kContactBlue, theme.dark ? 0.10 : 0.05));
    const int padding = qRound(16 * m_scale);
    const int diameter = qRound(40 * m_scale);
    const QRect avatar(row.left() + padding, row.top() + (row.height() - diameter) / 2, diameter, diameter);
    paintRoundAvatar(*painter, avatar,
                     // A picture that has not come, or never comes, leaves the initial, as in the chat list.
                     {.colour = kContactBlue,
                      .picture = index.data(ContactListModel::PictureRole).toString(),
                      .initial = index.data(ContactListModel::InitialRole).toString(),
                      .initialFont = font(16, QFont::DemiBold),
                      .initialUntilPictureShows = true},
                     m_pictures);

    const int mark = qRound(22 * m_scale);
    // QRect::right() is the last pixel inside, hence the + 1: in a row 400 wide at scale 1 the
    // mark spans 362 to 383, leaving 16 pixels of padding.
    const QRect markRect(row.right() - padding - mark + 1, row.top() + (row.height() - mark) / 2, mark, mark);
    if (selected) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(kContactBlue);
      painter->drawEllipse(markRect);
      AppIcon::paint(*painter, markRect, QStringLiteral("check"), Qt::white, mark * 0.7);
    } else {
      painter->setPen(QPen(AppTheme::grey(), 2));
      painter->setBrush(Qt::NoBrush);
      // A pen 2 wide straddles its outline, so the circle is drawn one pixel in to stay within
      // markRect.
      painter->drawEllipse(markRect.adjusted(1, 1, -1, -1));
    }

    const int left = avatar.right() + 1 + padding;
    const int width = std::max(0, markRect.left() - padding - left);
    const QFont titleFont = font(16, QFont::Medium);
    const QFont subtitleFont = font(13);
    const QString subtitle = index.data(ContactListModel::SubtitleRole).toString();
    const int titleHeight = QFontMetrics(titleFont).height();
    // The gap of 2 belongs to the subtitle, so a title standing alone is centred exactly.
    const int subtitleHeight = subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont).height() + 2;
    int top = row.top() + (row.height() - titleHeight - subtitleHeight) / 2;
    painter->setFont(titleFont);
    painter->setPen(AppTheme::getTextColor());
    painter->drawText(
        QRect(left, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(index.data(ContactListModel::TitleRole).toString(), Qt::ElideRight, width));
    if (!subtitle.isEmpty()) {
      top += titleHeight + 2;
      painter->setFont(subtitleFont);
      painter->setPen(AppTheme::getTextColor(false));
      painter->drawText(QRect(left, top, width, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, width));
    }
    // A divider between rows, none after the last.
    if (index.row() + 1 < index.model()->rowCount()) {
      painter->setPen(theme.divider);
      painter->drawLine(QPoint(row.left(), row.bottom()), QPoint(row.right(), row.bottom()));
    }
    // The keyboard's current row: Enter or Space chooses it.
    if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, row);
    painter->restore();
  }

 private:
  QFont font(double size, int weight = QFont::Normal) const { return AppTheme::current().font(size * m_scale, weight); }

  double m_scale = 1;
  RowPictureCache* m_pictures = nullptr;
};

ContactListView::ContactListView(QWidget* parent)
    : KeyboardListView(parent), m_delegate(new ContactListDelegate(this)), m_pictures(new RowPictureCache(this)) {
  m_delegate->setPictures(m_pictures);
  setItemDelegate(m_delegate);
  setAccessibleName(QStringLiteral("Contacts"));
  // The view measures one row and uses that height for all.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setCursor(Qt::PointingHandCursor);
  connect(m_pictures, &RowPictureCache::arrived, viewport(), qOverload<>(&QWidget::update));
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit contactActivated(index.row()); });
  connect(this, &KeyboardListView::keyActivated, this, &ContactListView::contactActivated);
}

void ContactListView::setContactModel(ContactListModel* model) {
  m_model = model;
  setModel(model);
}

void ContactListView::setFontScale(double fontScale) {
  m_delegate->setFontScale(fontScale);
  // A repaint alone would keep the old row heights; the layout has to be redone as well.
  scheduleDelayedItemsLayout();
  viewport()->update();
}

// Computed from the delegate and not from the laid-out list, so it is right as soon as the scale
// changes. It is 0 without a model or rows; five rows of 64 give 320. Callers must ask again when
// the rows or the scale change.
int ContactListView::contentHeight() const {
  if (!m_model || m_model->rowCount() == 0) return 0;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, viewport()->width(), 0);
  return m_model->rowCount() * m_delegate->sizeHint(option, m_model->index(0)).height();
}
