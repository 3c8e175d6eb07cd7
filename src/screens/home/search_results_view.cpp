#include "home/search_results_view.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "home/home_rules.h"
#include "lists/row_picture_cache.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

enum HitRole { NameRole = Qt::UserRole + 1, PhoneRole, InitialRole, ColourKeyRole, PictureRole };

// One hit: a round avatar, the name over the number, a chat icon at the end.
class HitDelegate : public QStyledItemDelegate {
 public:
  HitDelegate(RowPictureCache* pictures, QObject* parent) : QStyledItemDelegate(parent), m_pictures(pictures) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), 64};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ThemeData theme = AppTheme::current();
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_MouseOver) painter->fillRect(row, theme.hover);
    const QRect avatar(row.left() + 16, row.top() + 12, 40, 40);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::getRandomColor(index.data(ColourKeyRole).toString()));
    painter->drawEllipse(avatar);
    const QString picture = index.data(PictureRole).toString();
    if (!picture.isEmpty()) {
      const QImage image = m_pictures->circle(picture, avatar.width());
      if (!image.isNull()) painter->drawImage(avatar, image);
    } else {
      painter->setPen(Qt::white);
      painter->setFont(theme.font(16, QFont::DemiBold));
      painter->drawText(avatar, Qt::AlignCenter, index.data(InitialRole).toString());
    }
    const int left = avatar.right() + 16;
    const int right = row.right() - 16 - 24 - 12;
    const QFont nameFont = theme.font(16, QFont::DemiBold);
    const QFont phoneFont = theme.font(13);
    painter->setPen(AppTheme::getTextColor());
    painter->setFont(nameFont);
    const QRect nameRect(left, row.top() + 12, std::max(0, right - left), QFontMetrics(nameFont).height());
    painter->drawText(
        nameRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(nameFont).elidedText(index.data(NameRole).toString(), Qt::ElideRight, nameRect.width()));
    painter->setPen(AppTheme::getTextColor(false));
    painter->setFont(phoneFont);
    painter->drawText(QRect(left, nameRect.bottom() + 2, nameRect.width(), QFontMetrics(phoneFont).height()),
                      Qt::AlignLeft | Qt::AlignVCenter, index.data(PhoneRole).toString());
    AppIcon::paint(*painter, QRectF(row.right() - 16 - 24, row.center().y() - 12, 24, 24),
                   QStringLiteral("chat_bubble_outline"), theme.primary, 24);
    painter->restore();
  }

 private:
  RowPictureCache* m_pictures;
};

}  // namespace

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
  m_list->setItemDelegate(new HitDelegate(m_pictures, m_list));
  m_list->setFrameShape(QFrame::NoFrame);
  m_list->setMouseTracking(true);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->viewport()->setAttribute(Qt::WA_Hover);
  m_list->viewport()->setCursor(Qt::PointingHandCursor);
  m_pages->addWidget(m_message);
  m_pages->addWidget(m_list);
  connect(m_pictures, &RowPictureCache::arrived, m_list->viewport(), qOverload<>(&QWidget::update));
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { emit hitActivated(index.row()); });
  show(State::Hint, {});
}

void SearchResultsView::show(State state, const QList<AdvanceSearchModel>& hits) {
  m_state = state;
  m_hits->clear();
  for (const AdvanceSearchModel& hit : hits) {
    auto* item = new QStandardItem;
    item->setData(home_rules::hitName(hit), NameRole);
    item->setData(hit.mobileNo.value_or(QStringLiteral("No phone")), PhoneRole);
    item->setData(home_rules::hitInitial(hit), InitialRole);
    item->setData(hit.userId.value_or(hit.firstName.value_or(QString())), ColourKeyRole);
    item->setData(hit.profileImage.value_or(QString()), PictureRole);
    m_hits->appendRow(item);
  }
  m_ring->setVisible(state == State::Searching);
  m_icon->setVisible(state != State::Searching);
  m_hint->setVisible(state != State::Searching);
  switch (state) {
    case State::Searching: m_heading->setText(QStringLiteral("Searching...")); break;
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
  m_pages->setCurrentWidget(state == State::Hits ? static_cast<QWidget*>(m_list) : m_message);
}

void SearchResultsView::applyLayout(int windowWidth) {
  AppTextStyles::apply(m_heading, AppTextStyles::text(home_rules::sized(windowWidth, 18, 16), QFont::DemiBold));
  AppTextStyles::apply(m_hint, AppTextStyles::text(home_rules::sized(windowWidth, 14, 12), QFont::Normal,
                                                   AppTheme::getTextColor(false)));
}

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
