/*
 * Paints each saved account as a card with an optional logo, a name, up to two labelled details
 * and two buttons, and turns clicks and keys on it into requests that carry the row number.
 * geometryFor places the card, logo and buttons for both painting and hit testing, so a click
 * lands on what is seen. sizeHint adds up the same lines and gaps that paint steps through, so a
 * change to one needs the same change in the other. Text, logo and buttons follow the scale, while
 * margins and gaps are fixed.
 */
#include "lists/saved_account_card_delegate.h"

#include <array>
#include <utility>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "lists/saved_account_list_model.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/focus_mark.h"
#include "look/notice_kind.h"
#include "services/picture_cache.h"
#include "widgets/keyboard_focus.h"

namespace {

constexpr int kAccountCardSideMargin = 16;
// Left above and below each card, so two neighbours stand 12 apart.
constexpr int kAccountCardGap = 6;
constexpr int kAccountCardPadding = 16;
constexpr int kAccountLabelGap = 8;
constexpr double kAccountCardCorner = 12;

QFont accountCardFont(double size, int weight) { return AppTextStyles::text(size, weight).font; }

QString elidedAccountText(const QFont& font, const QString& text, int width) {
  // A narrow card can leave less than no room for text; the width is then taken as 0.
  return QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(width, 0));
}

// The keys of the keyboard's current card, and what each asks for.
using AccountCardRequest = void (SavedAccountCardDelegate::*)(int);
// Tried in order, and the first test that accepts the key decides the request.
const std::array<std::pair<bool (*)(const QKeyEvent*), AccountCardRequest>, 3> kAccountCardKeys{{
    {&pressesFocused, &SavedAccountCardDelegate::launchRequested},
    {&editsFocused, &SavedAccountCardDelegate::editRequested},
    {&deletesFocused, &SavedAccountCardDelegate::removeRequested},
}};

}  // namespace

SavedAccountCardDelegate::SavedAccountCardDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  // Either outcome changes what a logo's tile shows: the picture, or the sign for a broken one.
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this, &SavedAccountCardDelegate::pictureChanged);
  connect(&PictureCache::instance(), &PictureCache::pictureFailed, this, &SavedAccountCardDelegate::pictureChanged);
}

// Stores the number and no more: this call alone neither lays the list out again nor repaints it.
void SavedAccountCardDelegate::setScale(double scale) { m_scale = scale; }

int SavedAccountCardDelegate::textHeight() const {
  // A little air between a label and its value, which the typefaces' own line height lacks.
  return QFontMetrics(accountCardFont(16 * m_scale, QFont::Normal)).height() + qRound(3 * m_scale);
}

int SavedAccountCardDelegate::logoSide() const { return qRound(48 * m_scale); }

SavedAccountCardDelegate::Geometry SavedAccountCardDelegate::geometryFor(const QRect& row, bool hasLogo) const {
  Geometry parts;
  parts.card = row.adjusted(kAccountCardSideMargin, kAccountCardGap, -kAccountCardSideMargin, -kAccountCardGap);
  const QRect inner =
      parts.card.adjusted(kAccountCardPadding, kAccountCardPadding, -kAccountCardPadding, -kAccountCardPadding);
  // Without a logo the rectangle stays empty, which paint takes as the sign to start the text at
  // the card's padding.
  if (hasLogo) parts.logo = QRect(inner.topLeft(), QSize(logoSide(), logoSide()));
  const int button = qRound(40 * m_scale);
  // QRect's right() is the last pixel inside, hence the 1: with a right of 383 and a button of 40,
  // it covers 344 to 383. The edit button adjoins it on the left, at 304 to 343.
  parts.remove = QRect(inner.right() - button + 1, inner.bottom() - button + 1, button, button);
  parts.edit = parts.remove.translated(-button, 0);
  return parts;
}

QSize SavedAccountCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int line = textHeight();
  const bool nickname = !index.data(SavedAccountListModel::NicknameRole).toString().isEmpty();
  const bool username = !index.data(SavedAccountListModel::UsernameRole).toString().isEmpty();
  int content = QFontMetrics(accountCardFont(16 * m_scale, QFont::Bold)).height() + kAccountLabelGap;
  // Each detail takes a line for its label and one for its value. With a line of 22, both need 44
  // + 44 + 8 = 96, one needs 44 and none needs 0.
  int details = (nickname ? 2 * line : 0) + (username ? 2 * line : 0) + (nickname && username ? kAccountLabelGap : 0);
  // At least a button's height is kept below the name, so the buttons never reach up into its
  // line.
  content += std::max(details, qRound(40 * m_scale));
  const bool logo = !index.data(SavedAccountListModel::LogoUrlRole).toString().isEmpty();
  // The logo stands beside the text, so the taller of the two counts rather than their sum.
  if (logo) content = std::max(content, logoSide());
  // No width of its own: a card is as wide as the list shows it, so a width
  // measured before the scroll bar came can never make the list scroll sideways.
  return {0, content + 2 * (kAccountCardPadding + kAccountCardGap)};
}

void SavedAccountCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  const QString logoUrl = index.data(SavedAccountListModel::LogoUrlRole).toString();
  const Geometry parts = geometryFor(option.rect, !logoUrl.isEmpty());
  const QColor primary = AppTheme::getTextColor(true);
  // The same painter may go on to other rows, so the pen, font and hints set here are undone at
  // the end.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);

  QPainterPath card;
  card.addRoundedRect(QRectF(parts.card), kAccountCardCorner, kAccountCardCorner);
  // The shadow is the card's own shape 2 lower, painted first so that the card covers all but its
  // lower edge.
  painter->fillPath(card.translated(0, 2), AppTheme::withOpacity(Qt::black, AppTheme::current().dark ? 0.3 : 0.08));
  painter->fillPath(card, AppTheme::getBackgroundColor(true));

  int textLeft = parts.card.left() + kAccountCardPadding;
  if (!parts.logo.isEmpty()) {
    QPainterPath tile;
    tile.addRoundedRect(QRectF(parts.logo), 8, 8);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The picture is asked for in device pixels to stay sharp: a tile of 48 at a ratio of 2 asks
    // for 96.
    const QSize pixels = parts.logo.size() * ratio;
    PictureCache& pictures = PictureCache::instance();
    const QPixmap logo = pictures.pictureFor(logoUrl, pixels);
    if (!logo.isNull()) {
      painter->fillPath(tile, QColor::fromRgba(0xFFF5F5F5));
      // Back in logical units, so a picture of 96 by 60 pixels at a ratio of 2 is drawn 48 by 30
      // and centred in the tile.
      const QSizeF drawn = QSizeF(logo.size()) / ratio;
      // center() names a whole pixel; the half moves to that pixel's middle.
      const QRectF box(parts.logo.center().x() - drawn.width() / 2 + 0.5,
                       parts.logo.center().y() - drawn.height() / 2 + 0.5, drawn.width(), drawn.height());
      painter->drawPixmap(box, logo, QRectF(logo.rect()));
    } else if (pictures.hasFailed(logoUrl, pixels)) {
      // hasFailed is asked with the same address and size as the picture, and tells a failed logo
      // from one still on its way, which gets the plain tile below.
      painter->fillPath(tile, QColor::fromRgba(0xFFEEEEEE));
      AppIcon::paint(*painter, parts.logo, QStringLiteral("broken_image"), AppTheme::grey(), 24 * m_scale);
    } else {
      painter->fillPath(tile, QColor::fromRgba(0xFFF5F5F5));
    }
    textLeft = parts.logo.right() + 1 + kAccountCardPadding;
  }

  const int textRight = parts.card.right() - kAccountCardPadding;
  const QFont bold = accountCardFont(16 * m_scale, QFont::Bold);
  const QFont plain = accountCardFont(16 * m_scale, QFont::Normal);
  const int line = textHeight();
  int y = parts.card.top() + kAccountCardPadding;
  painter->setPen(primary);
  painter->setFont(bold);
  const int nameHeight = QFontMetrics(bold).height();
  painter->drawText(
      QRect(textLeft, y, textRight - textLeft, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
      elidedAccountText(bold, index.data(SavedAccountListModel::AppNameRole).toString(), textRight - textLeft));
  y += nameHeight + kAccountLabelGap;

  // The details stop 8 short of the edit button. The name above may use the card's full width, as
  // the buttons lie below it.
  const int detailsWidth = parts.edit.left() - 8 - textLeft;
  painter->setFont(plain);
  bool first = true;
  for (const auto& [label, role] : {std::pair{QStringLiteral("Nickname"), int(SavedAccountListModel::NicknameRole)},
                                    std::pair{QStringLiteral("Username"), int(SavedAccountListModel::UsernameRole)}}) {
    const QString value = index.data(role).toString();
    // A missing detail takes no room, and the gap comes just between two that are shown, as
    // sizeHint counts it.
    if (value.isEmpty()) continue;
    if (!first) y += kAccountLabelGap;
    first = false;
    for (const QString& text : {label, value}) {
      painter->drawText(QRect(textLeft, y, detailsWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                        elidedAccountText(plain, text, detailsWidth));
      y += line;
    }
  }

  AppIcon::paint(*painter, parts.edit, QStringLiteral("edit"), AppTheme::blue(), 28 * m_scale);
  AppIcon::paint(*painter, parts.remove, QStringLiteral("delete_outline"), noticeColour(NoticeKind::Failure),
                 28 * m_scale);
  // Painted last, so that nothing of the card covers the mark.
  if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, QRectF(parts.card), kAccountCardCorner);
  painter->restore();
}

bool SavedAccountCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) {
  if (event->type() == QEvent::KeyPress) {
    // The keyboard's current card: Enter or Space opens it as a click does,
    // F2 edits it and Delete removes it, as its two buttons do.
    const auto* key = static_cast<QKeyEvent*>(event);
    for (const auto& [means, request] : kAccountCardKeys)
      if (means(key)) {
        emit(this->*request)(index.row());
        return true;
      }
    // Other keys are reported as not handled.
    return false;
  }
  // A click counts when the button is let go; presses, moves and other events keep the base
  // class's handling.
  if (event->type() != QEvent::MouseButtonRelease) return QStyledItemDelegate::editorEvent(event, model, option, index);
  const auto* click = static_cast<QMouseEvent*>(event);
  if (click->button() != Qt::LeftButton) return false;
  // The logo has no click of its own, and the card and button rectangles do not depend on it.
  const Geometry parts = geometryFor(option.rect, false);
  const QPoint at = click->position().toPoint();
  // The margins around a card belong to its row but not to the card, so a click there asks for
  // nothing.
  if (!parts.card.contains(at)) return false;
  // The buttons lie inside the card, so they are tested before the rest of it counts as a launch.
  if (parts.edit.contains(at))
    emit editRequested(index.row());
  else if (parts.remove.contains(at))
    emit removeRequested(index.row());
  else
    emit launchRequested(index.row());
  return true;
}
