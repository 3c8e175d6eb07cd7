/*
 * Shows one of two pages in a stacked layout: a centred message, or a list of hits painted row by
 * row. show() refills the model with one item per hit, sets the message for the state and picks
 * the page; the delegate then reads the item's roles to measure and draw. Pictures come through a
 * shared cache, whose arrived signal repaints the list. A click or Enter ends in hitActivated with
 * the row number, which is the hit's position in the list last given to show(). applyLayout()
 * passes the delegate its scale factors, which stay at 1 until then.
 */
#include "home/search_results_view.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "home/home_rules.h"
#include "lists/round_avatar.h"
#include "lists/row_picture_cache.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/theme_manager.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

// What show() stores on each item and paint() and shownNames() read back. Counting starts above
// Qt::UserRole to stay clear of Qt's own roles.
enum HitRole { NameRole = Qt::UserRole + 1, PhoneRole, InitialRole, ColourKeyRole, PictureRole };

}  // namespace

// One hit: a round avatar, the name over the number, a chat icon at the end.
// Sizes follow the screen's rule (fixed from 600 wide, else × the width
// factor); texts and the icon also follow the font scale.
class SearchHitDelegate : public QStyledItemDelegate {
 public:
  struct Look {
    double width = 1;  // 1 in a wide window, else the width factor
    double fontScale = 1;
  };

  SearchHitDelegate(RowPictureCache* pictures, QObject* parent) : QStyledItemDelegate(parent), m_pictures(pictures) {}

  void setLook(Look look) { m_look = look; }

  // The row is as high as the taller of avatar and text, plus padding. At factor 1 that is at
  // least 2 × 12 + 40 = 64; a larger font scale raises only the text, so the two lines may then
  // decide. Fonts, and the gap of 2 between the lines, must match those in paint().
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    const ThemeData theme = AppTheme::current();
    const int lines =
        QFontMetrics(theme.font(text(16), QFont::DemiBold)).height() + 2 + QFontMetrics(theme.font(text(13))).height();
    // No width of its own: as wide as the list, which never scrolls sideways.
    return {0, 2 * box(12) + std::max(box(40), lines)};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ThemeData theme = AppTheme::current();
    const QRect row = option.rect;
    // The painter is shared with the rows drawn after this one, so pen, font and render hint are
    // put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(row, theme.hover);
    if (option.state & QStyle::State_HasFocus) {
      // The keyboard's current hit: Enter opens it.
      painter->setPen(QPen(theme.primary, 2));
      // Inset by 1 because the 2-wide pen is centred on the outline: the stroke then stays inside
      // the row.
      painter->drawRect(QRectF(row).adjusted(1, 1, -1, -1));
    }
    const int side = box(40);
    const QRect avatar(row.left() + box(16), row.top() + (row.height() - side) / 2, side, side);
    paintRoundAvatar(*painter, avatar,
                     {.colour = AppTheme::getRandomColor(index.data(ColourKeyRole).toString()),
                      .picture = index.data(PictureRole).toString(),
                      .initial = index.data(InitialRole).toString(),
                      .initialFont = theme.font(text(16), QFont::DemiBold),
                      .initialUntilPictureShows = true},
                     m_pictures);
    const double iconSide = 24 * m_look.width * m_look.fontScale;
    // QRect::right() is the last pixel inside, hence the + 1. At factor 1 in a row 400 wide
    // starting at 0, the avatar covers 16 to 55, the text starts at 72 and `right` is 399 - 16 -
    // 24 - 12 = 347.
    const int left = avatar.right() + 1 + box(16);
    const int right = row.right() - box(16) - qRound(iconSide) - box(12);
    const QFont nameFont = theme.font(text(16), QFont::DemiBold);
    const QFont phoneFont = theme.font(text(13));
    const int nameHeight = QFontMetrics(nameFont).height();
    const int phoneHeight = QFontMetrics(phoneFont).height();
    const int top = row.top() + (row.height() - nameHeight - 2 - phoneHeight) / 2;
    painter->setPen(AppTheme::getTextColor());
    painter->setFont(nameFont);
    // In a row too narrow for any text the width stops at 0 instead of turning negative.
    const QRect nameRect(left, top, std::max(0, right - left), nameHeight);
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(index.data(NameRole).toString(), Qt::ElideRight, nameRect.width()));
    painter->setPen(AppTheme::getTextColor(false));
    painter->setFont(phoneFont);
    // bottom() is the name's last pixel line, so + 3 leaves the gap of 2 that sizeHint() and `top`
    // count on.
    painter->drawText(
        QRect(left, nameRect.bottom() + 3, nameRect.width(), phoneHeight), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(phoneFont).elidedText(index.data(PhoneRole).toString(), Qt::ElideRight, nameRect.width()));
    AppIcon::paint(*painter,
                   QRectF(row.right() - box(16) - iconSide, row.center().y() - iconSide / 2, iconSide, iconSide),
                   QStringLiteral("chat_bubble_outline"), theme.primary, iconSide);
    painter->restore();
  }

  // A size of the hit's box and a text's size, from their base sizes.
  int box(double base) const { return qRound(base * m_look.width); }
  double text(double base) const { return base * m_look.width * m_look.fontScale; }

 private:
  // Not owned: the cache is a child of the view.
  RowPictureCache* m_pictures;
  Look m_look;
};

// Widgets made here without a parent get one when they are added to the layouts below, which are
// already installed on their widgets.
SearchResultsView::SearchResultsView(QWidget* parent)
    : QWidget(parent),
      m_pages(new QStackedLayout(this)),
      m_message(new QWidget),
      m_ring(new ProgressRing(AppTheme::blue(), 3)),
      m_icon(new AppIcon(QStringLiteral("search"), AppTheme::grey(), 64)),
      m_heading(new PlainLabel),
      m_hint(new PlainLabel),
      m_list(new QListView),
      m_hits(new QStandardItemModel(this)),
      m_pictures(new RowPictureCache(this)) {
  m_heading->setAlignment(Qt::AlignCenter);
  m_hint->setAlignment(Qt::AlignCenter);
  m_hint->setWordWrap(true);
  auto* column = new QVBoxLayout(m_message);
  column->addStretch(1);
  column->addWidget(m_ring, 0, Qt::AlignHCenter);
  column->addWidget(m_icon, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  column->addWidget(m_heading);
  column->addSpacing(8);
  column->addWidget(m_hint);
  column->addStretch(1);
  m_list->setModel(m_hits);
  m_list->setAccessibleName(QStringLiteral("Search results"));
  // setItemDelegate() takes no ownership, so the list is made the delegate's parent and deletes
  // it.
  m_delegate = new SearchHitDelegate(m_pictures, m_list);
  m_list->setItemDelegate(m_delegate);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_list->installEventFilter(this);
  m_list->setFrameShape(QFrame::NoFrame);
  m_list->setMouseTracking(true);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Hover tracking lets the view mark the row under the pointer, which paint() sees as
  // State_MouseOver.
  m_list->viewport()->setAttribute(Qt::WA_Hover);
  m_list->viewport()->setCursor(Qt::PointingHandCursor);
  m_pages->addWidget(m_message);
  m_pages->addWidget(m_list);
  // A repaint is enough when a picture arrives, since no row's height depends on its picture.
  connect(m_pictures, &RowPictureCache::arrived, m_list->viewport(), qOverload<>(&QWidget::update));
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { emit hitActivated(index.row()); });
  show(State::Hint, {});
}

// Each call replaces all rows, and clearing also drops the current index. The hits are stored
// whatever the state is, but only State::Hits brings the list to the front. This overload hides
// QWidget::show() for calls made through this class.
void SearchResultsView::show(State state, const QList<AdvanceSearchModel>& hits) {
  m_state = state;
  m_hits->clear();
  for (const AdvanceSearchModel& hit : hits) {
    auto* item = new QStandardItem;
    item->setData(home_rules::hitName(hit), NameRole);
    // The fallback stands in for an absent number only; an empty one stays empty.
    item->setData(hit.mobileNo.value_or(QStringLiteral("No phone")), PhoneRole);
    // The items carry no display text, so this is what a screen reader gets, for example "Ann, No
    // phone".
    item->setData(home_rules::hitName(hit) + QStringLiteral(", ") + item->data(PhoneRole).toString(),
                  Qt::AccessibleTextRole);
    item->setData(home_rules::hitInitial(hit), InitialRole);
    // The key for the avatar's colour: the user id, else the first name, else an empty text.
    item->setData(hit.userId.value_or(hit.firstName.value_or(QString())), ColourKeyRole);
    item->setData(hit.profileImage.value_or(QString()), PictureRole);
    m_hits->appendRow(item);
  }
  // Ring and icon take turns in the same place, as a hidden widget takes no room in the column.
  m_ring->setVisible(state == State::Searching);
  m_icon->setVisible(state != State::Searching);
  m_hint->setVisible(state != State::Searching);
  switch (state) {
    case State::Searching: m_heading->setText(QStringLiteral("Searching...")); break;
    // The message page is out of sight in this state, so its old texts may stay.
    case State::Hits: break;
    case State::Hint:
      m_icon->setSymbol(QStringLiteral("search"));
      m_heading->setText(QStringLiteral("Search for users"));
      m_hint->setText(QStringLiteral("Enter a name or phone number above"));
      break;
    case State::NoHits:
      m_icon->setSymbol(QStringLiteral("search_off"));
      m_heading->setText(QStringLiteral("No users found"));
      m_hint->setText(QStringLiteral("Try searching with a different name or phone number"));
      break;
  }
  // The state alone decides: State::Hits without hits shows an empty list, not "No users found".
  m_pages->setCurrentWidget(state == State::Hits ? static_cast<QWidget*>(m_list) : m_message);
}

bool SearchResultsView::eventFilter(QObject* watched, QEvent* event) {
  // Enter opens the current hit, as a click does.
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    if (entersFocused(static_cast<QKeyEvent*>(event)) && m_list->currentIndex().isValid()) {
      // Returning true afterwards keeps the list from handling the same key press as well.
      emit hitActivated(m_list->currentIndex().row());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The delegate keeps a copy of the factors, so a change of window width or font scale takes effect
// only through another call. The look is set before doItemsLayout(), which measures the rows anew
// with it.
void SearchResultsView::applyLayout(int windowWidth) {
  m_delegate->setLook({.width = home_rules::isWide(windowWidth) ? 1.0 : home_rules::widthFactor(windowWidth),
                       .fontScale = ThemeManager::instance().fontScale()});
  m_list->doItemsLayout();
  m_list->viewport()->update();
  AppTextStyles::apply(m_heading, AppTextStyles::text(home_rules::sized(windowWidth, 18, 16), QFont::DemiBold));
  AppTextStyles::apply(m_hint, AppTextStyles::text(home_rules::sized(windowWidth, 14, 12), QFont::Normal,
                                                   AppTheme::getTextColor(false)));
}

// A hit without a picture gives, say, "Ann|No phone|A"; with one, the last part is "picture",
// which tells that an address is stored, not that the image has loaded.
QStringList SearchResultsView::shownNames() const {
  QStringList rows;
  for (int row = 0; row < m_hits->rowCount(); ++row) {
    const QStandardItem* item = m_hits->item(row);
    rows.append(item->data(NameRole).toString() + QLatin1Char('|') + item->data(PhoneRole).toString() +
                QLatin1Char('|') +
                (item->data(PictureRole).toString().isEmpty() ? item->data(InitialRole).toString()
                                                              : QStringLiteral("picture")));
  }
  return rows;
}
