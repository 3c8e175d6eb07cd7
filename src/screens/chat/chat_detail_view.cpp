/*
 * Stacks the app bar, the message area and the input bar in one column, and shows the
 * placeholders, the empty state or the list in the area's stack. The jump button, its badge and
 * the refresh disc belong to no layout, so placeFloating() positions them by hand. It runs after
 * each resize of the message area and from setJumpButton() and setRefreshing(). Placing the button
 * also decides how much room the list keeps below its last message, and setting that room can lead
 * back into placeFloating(). No loading starts here: a pull on the list is only passed on as a
 * signal.
 */
#include "chat/chat_detail_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "chat/chat_app_bar_widget.h"
#include "chat/input/chat_input_widget.h"
#include "lists/conversation_backdrop.h"
#include "lists/message_list_view.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"
#include "widgets/wheel_pull.h"

namespace {

const QColor kBadgeBlue = QColor::fromRgba(0xFF34B7F1);
// The disc that carries the pull's ring, and how far below the area's top it floats.
constexpr int kRefreshDisc = 40;
constexpr int kRefreshTop = 16;

// The message area behind the placeholders and the empty state (the list paints its own).
class MessageArea : public QWidget {
 public:
  explicit MessageArea(QWidget* parent) : QWidget(parent), m_backdrop(new ConversationBackdrop(this)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    m_backdrop->paint(painter, rect());
  }

 private:
  ConversationBackdrop* m_backdrop;
};

// Twelve bubble shapes under a light sweep that crosses them every 2 s, in
// place of the list while a full load runs. Every third row lies on the left
// with a short name bar; they take no input.
class MessagePlaceholderList : public QWidget {
 public:
  explicit MessagePlaceholderList(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The message area's backdrop shows between the shapes.
    m_sweep = new QVariantAnimation(this);
    m_sweep->setStartValue(0.0);
    m_sweep->setEndValue(1.0);
    m_sweep->setDuration(2000);
    m_sweep->setLoopCount(-1);
    connect(m_sweep, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }

  static constexpr int kRows = 12;

 protected:
  // The endless animation runs only while the widget is shown, so switching the stack to another
  // page also ends the repaints.
  void showEvent(QShowEvent*) override { m_sweep->start(); }
  void hideEvent(QHideEvent*) override { m_sweep->stop(); }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::current().dark;
    const QColor base = dark ? QColor(0x2A, 0x2A, 0x2A) : QColor(0xDD, 0xDD, 0xDD);
    const QColor shine = dark ? QColor(0x3A, 0x3A, 0x3A) : QColor(0xF2, 0xF2, 0xF2);
    const double at = m_sweep->currentValue().toDouble();
    // The gradient is one widget width long and travels from just left of the widget to just right
    // of it. At a width of 400 it spans -400 to 0 at the start, 0 to 400 halfway and 400 to 800 at
    // the end. Beyond its ends the base colour continues, so both ends of the loop look the same
    // and the restart shows no jump.
    QLinearGradient sweep(QPointF(width() * (at * 2 - 1), 0), QPointF(width() * (at * 2), 0));
    sweep.setColorAt(0, base);
    sweep.setColorAt(0.5, shine);
    sweep.setColorAt(1, base);
    const QBrush brush(sweep);
    int y = 12;
    for (int row = 0; row < kRows && y < height(); ++row) {
      const bool left = row % 3 == 0;
      const bool twoLines = row % 2 == 0;
      // Varies the width by row without randomness, so that repaints agree: row 3 gives 160 + 111
      // % 90 = 181. The cap keeps bubbles inside a narrow view.
      const int bubbleWidth = std::min(width() - 32, 160 + (row * 37) % 90);
      // Must match the bars drawn below. Row 0 has a name and two lines: 18 + 40 + 16 = 74, and
      // its last bar ends at 66. Row 1 has one line: 24 + 16 = 40, with the last bar ending at 34.
      const int bubbleHeight = (left ? 18 : 0) + (twoLines ? 40 : 24) + 16;
      const int x = left ? 12 : width() - 12 - bubbleWidth;
      QPainterPath bubble;
      bubble.addRoundedRect(QRectF(x, y, bubbleWidth, bubbleHeight), 12, 12);
      painter.fillPath(bubble, dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(Qt::white));
      int line = y + 10;
      // Each call moves the shared line position down, so the order of the calls is the order from
      // top to bottom. The brush is laid out in widget coordinates, which makes one sweep cross
      // all bars together.
      auto bar = [&](int barWidth, int barHeight) {
        QPainterPath path;
        path.addRoundedRect(QRectF(x + 10, line, barWidth, barHeight), 4, 4);
        painter.fillPath(path, brush);
        line += barHeight + 6;
      };
      if (left) bar(bubbleWidth / 3, 10);
      bar(bubbleWidth - 20, 10);
      if (twoLines) bar((bubbleWidth - 20) * 2 / 3, 10);
      bar(40, 8);
      y += bubbleHeight + 10;
    }
  }

 private:
  QVariantAnimation* m_sweep;
};

}  // namespace

ChatDetailView::ChatDetailView(const chatModel& chat, ChatType chatType, QTextDocument* editText,
                               QTextDocument* messageText, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_appBar = new ChatAppBarWidget(chat, chatType, this);
  column->addWidget(m_appBar);

  m_messageArea = new MessageArea(this);
  m_messageArea->setObjectName(QStringLiteral("messageArea"));
  auto* areaLayout = new QVBoxLayout(m_messageArea);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(0);
  m_loadingMore = new QWidget(m_messageArea);
  auto* loadingRow = new QHBoxLayout(m_loadingMore);
  loadingRow->setContentsMargins(0, 8, 0, 8);
  auto* ring = new ProgressRing(AppTheme::current().primary, 2.5, m_loadingMore);
  ring->setFixedSize(24, 24);
  loadingRow->addStretch();
  loadingRow->addWidget(ring);
  loadingRow->addStretch();
  m_loadingMore->hide();
  areaLayout->addWidget(m_loadingMore);
  m_stack = new QStackedWidget(m_messageArea);
  // The stretch gives the stack whatever height the progress row above and the reserve strip below
  // leave over.
  areaLayout->addWidget(m_stack, 1);
  m_inputReserve = new QWidget(m_messageArea);
  m_inputReserve->hide();
  areaLayout->addWidget(m_inputReserve);

  m_placeholders = new MessagePlaceholderList(m_stack);
  m_stack->addWidget(m_placeholders);

  m_empty = new QWidget(m_stack);
  m_empty->setObjectName(QStringLiteral("emptyState"));
  auto* emptyColumn = new QVBoxLayout(m_empty);
  emptyColumn->addStretch();
  m_emptyIcon = new PlainLabel(m_empty);
  m_emptyIcon->setAlignment(Qt::AlignCenter);
  m_emptyText = new PlainLabel(QStringLiteral("No messages yet"), m_empty);
  m_emptyText->setAlignment(Qt::AlignCenter);
  m_emptyText->setTextFormat(Qt::PlainText);
  m_emptyHint = new PlainLabel(QStringLiteral("Start the conversation!"), m_empty);
  m_emptyHint->setAlignment(Qt::AlignCenter);
  emptyColumn->addWidget(m_emptyIcon);
  emptyColumn->addWidget(m_emptyText);
  emptyColumn->addWidget(m_emptyHint);
  emptyColumn->addStretch();
  m_stack->addWidget(m_empty);

  m_list = new MessageListView(m_stack);
  m_stack->addWidget(m_list);
  // The newest message is the list's last row: the pull goes past it.
  auto* pull = new WheelPull(m_list, WheelPull::End::Bottom);
  pull->follow(m_list->textEditor()->viewport());
  // Signal to signal: the owner of the view decides what a pull loads.
  connect(pull, &WheelPull::pulled, this, &ChatDetailView::refreshPulled);
  column->addWidget(m_messageArea, 1);

  m_jump = new QToolButton(m_messageArea);
  m_jump->setObjectName(QStringLiteral("jumpToNewest"));
  m_jump->setFixedSize(45, 45);
  m_jump->setCursor(Qt::PointingHandCursor);
  m_jump->setIconSize({26, 26});
  m_jump->hide();
  m_badge = new PlainLabel(m_messageArea);
  m_badge->setAlignment(Qt::AlignCenter);
  // With the 10px corner radius, the minimum size makes a short count a circle; longer counts
  // widen it into a pill.
  m_badge->setMinimumSize(20, 20);
  m_badge->hide();
  m_refreshing = new QWidget(m_messageArea);
  m_refreshing->setObjectName(QStringLiteral("refreshIndicator"));
  m_refreshing->setFixedSize(kRefreshDisc, kRefreshDisc);
  auto* refreshRing = new ProgressRing(AppTheme::current().primary, 2.5, m_refreshing);
  refreshRing->setFixedSize(kRefreshDisc - 16, kRefreshDisc - 16);
  // Centres the 24px ring in the 40px disc, leaving 8 on each side.
  refreshRing->move(8, 8);
  m_refreshing->hide();
  // The area can change height while the view does not, for instance when the input bar grows, so
  // the area itself is watched.
  m_messageArea->installEventFilter(this);

  m_input = new ChatInputWidget(editText, messageText, this);
  column->addWidget(m_input);

  // These colours are baked into pixmaps and style sheets, so they have to be built again from the
  // current theme.
  AppearanceWatch::attach(this, [this] {
    const ThemeData theme = AppTheme::current();
    m_messageArea->update();
    m_emptyIcon->setPixmap(
        AppIcon::icon(QStringLiteral("chat_bubble_outline"), theme.secondaryText, 50).pixmap(50, 50));
    m_emptyText->setStyleSheet(QStringLiteral("color:%1;").arg(AppTheme::getTextColor(true).name()));
    m_emptyHint->setStyleSheet(QStringLiteral("color:%1;").arg(theme.secondaryText.name()));
    m_jump->setStyleSheet(
        QStringLiteral("QToolButton{background:%1;border-radius:22px;border:none;}").arg(theme.surface.name()));
    m_refreshing->setStyleSheet(QStringLiteral("#refreshIndicator{background:%1;border-radius:%2px;}")
                                    .arg(theme.surface.name())
                                    .arg(kRefreshDisc / 2));
    m_jump->setIcon(AppIcon::icon(QStringLiteral("keyboard_arrow_down"), theme.primary, 26));
    m_badge->setStyleSheet(
        QStringLiteral("background:%1;color:white;border-radius:10px;padding:0 5px;").arg(kBadgeBlue.name()));
    QFont badgeFont = theme.font(11, QFont::Bold);
    m_badge->setFont(badgeFont);
  });
  showArea(Area::Placeholders);
}

// Records the area along with switching the page, so area() stays in step with the stack as long
// as pages change only through here.
void ChatDetailView::showArea(Area area) {
  m_area = area;
  m_stack->setCurrentWidget(area == Area::Placeholders ? m_placeholders : area == Area::Empty ? m_empty : m_list);
}

void ChatDetailView::setEmptyText(const QString& text) { m_emptyText->setText(text); }

void ChatDetailView::setEmptyTextSize(double pixelSize) {
  m_emptyText->setFont(AppTheme::current().font(pixelSize, QFont::Medium));
  m_emptyHint->setFont(AppTheme::current().font(pixelSize * 0.85));
}

void ChatDetailView::setLoadingMore(bool loading) { m_loadingMore->setVisible(loading); }

void ChatDetailView::setJumpButton(bool shown, int newMessageCount, bool selectionMode, double heightScale) {
  m_jump->setVisible(shown);
  m_badge->setVisible(shown && newMessageCount > 0);
  m_badge->setText(QString::number(newMessageCount));
  // The distance is cut to whole pixels: at a scale of 1.5 it is 120, or 30 in selection mode. It
  // and the selection flag must be set before placeFloating(), which reads both.
  m_jumpBottom = static_cast<int>((selectionMode ? 20 : 80) * heightScale);
  m_selecting = selectionMode;
  placeFloating();
}

void ChatDetailView::setRefreshing(bool refreshing) {
  m_refreshing->setVisible(refreshing);
  placeFloating();
}

void ChatDetailView::setInputShown(bool shown) {
  // Returns when the bar is already in the wanted state. isHidden() reads the bar's own flag, so
  // this also works while the view itself is not on screen.
  if (shown != m_input->isHidden()) return;
  // The list keeps its size, so that no message moves under the pointer: the
  // wallpaper fills the bar's place while it is gone.
  m_inputReserve->setFixedHeight(m_input->height());
  // With a bar 60 high, hiding it makes the area 60 taller and the strip takes exactly those 60.
  m_inputReserve->setVisible(!shown);
  m_input->setVisible(shown);
}

bool ChatDetailView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_messageArea && event->type() == QEvent::Resize) placeFloating();
  return QWidget::eventFilter(watched, event);
}

int ChatDetailView::jumpRoom() const {
  // A selection lowers the button and hides the input bar; the messages keep
  // the room they had, so that none moves or leaves the view meanwhile.
  if (m_selecting && !m_jump->isHidden()) return m_list->bottomRoom();
  constexpr int kJumpClearance = 8;
  const int listBottom = m_list->mapTo(m_messageArea, QPoint(0, m_list->height())).y();
  // Measures from 8 above the button down to the list's bottom edge. With that edge at 600 and the
  // button's top at 535, the room is 73. A button wholly below the list needs none.
  return m_jump->isHidden() ? 0 : std::max(0, listBottom - m_jump->y() + kJumpClearance);
}

void ChatDetailView::reserveJumpRoom() {
  // Changing the room moves the list's range, which the screen follows by
  // showing or hiding the button and placing it again: that inner turn is
  // left to this one, which takes the button as it then stands.
  if (m_reservingRoom) return;
  m_reservingRoom = true;
  // jumpRoom() is asked again on each turn because setting the room may have moved or hidden the
  // button. The limit of three ends the case where each room brings back the other state of the
  // button. During a selection with the button shown both sides are equal, so nothing is set.
  for (int turn = 0; turn < 3 && m_list->bottomRoom() != jumpRoom(); ++turn) m_list->setBottomRoom(jumpRoom());
  m_reservingRoom = false;
}

void ChatDetailView::placeFloating() {
  const QRect area = m_messageArea->rect();
  // The input bar lies below the area; the distance counts from the screen's bottom.
  const int belowArea = m_input->isVisible() ? m_input->height() : 0;
  // In an area 600 high above a 60 high input bar, a distance of 80 leaves 20, which puts the 45px
  // button's top at 535. The button stays at least 8 above the area's bottom edge.
  const int bottom = std::max(8, m_jumpBottom - belowArea);
  m_jump->move(area.width() - 15 - m_jump->width(), area.height() - bottom - m_jump->height());
  // Comes after the button's move, which it measures, and before the badge's, since the button may
  // be placed anew in here.
  reserveJumpRoom();
  // The badge takes the size of its present text first, as its position depends on its width. Its
  // centre lands 4 left of the button's right edge.
  m_badge->adjustSize();
  m_badge->move(m_jump->x() + m_jump->width() - m_badge->width() / 2 - 4, m_jump->y() - 6);
  m_refreshing->move((area.width() - m_refreshing->width()) / 2, kRefreshTop);
  // Raised in this order, the badge lies over the button and the disc over both.
  m_jump->raise();
  m_badge->raise();
  m_refreshing->raise();
}
