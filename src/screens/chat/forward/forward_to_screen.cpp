/*
 * Shows the chats a message can be forwarded to and lets the person tick several of them and add
 * one text. One list model holds the entries, the chosen state and the check mark progress; the
 * main list shows all its rows, and the strip at the bottom shows the chosen ones through a
 * filter. Each change of choice runs through that model, whose chosenChanged signal updates the
 * filter and calls refresh. refresh derives every size, colour and visible pane from the current
 * state, so it can run at any time after construction. The page ends through its navigator, with
 * targets or without.
 */
#include "chat/forward/forward_to_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "api/api_client.h"
#include "chat/forward/forward_chat_delegate.h"
#include "chat/forward/forward_chat_list_model.h"
#include "chat/forward/forward_chosen_delegate.h"
#include "chat/forward/forward_rules.h"
#include "config/app_config.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

namespace {

// The chosen rows of the page's list, in its order.
class ChosenChats : public QSortFilterProxyModel {
 public:
  // Whether a row passes depends on the model's chosen state, so each chosenChanged has to rerun
  // the filter. This connection is made before the page connects refresh to the same signal, and
  // slots run in connection order, so the strip's rows are already right when refresh runs.
  explicit ChosenChats(ForwardChatListModel* source, QObject* parent) : QSortFilterProxyModel(parent) {
    setSourceModel(source);
    connect(source, &ForwardChatListModel::chosenChanged, this, [this] { invalidateFilter(); });
  }

 protected:
  // The row is one of the source model's. The cast holds because the constructor takes no other
  // kind of source.
  bool filterAcceptsRow(int row, const QModelIndex&) const override {
    return static_cast<const ForwardChatListModel*>(sourceModel())->isChosen(row);
  }
};

// Length of a check mark change. It is the same for a change that starts halfway, so that one
// moves more slowly.
constexpr int kCheckChangeMs = 200;

// Sets two palette roles because plain widgets fill themselves with Window, while the viewport of
// an item view uses Base.
void setBackground(QWidget* widget, const QColor& colour) {
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  widget->setPalette(palette);
}

void styleList(QListView* list) {
  list->setFrameShape(QFrame::NoFrame);
  // The view's own selection is off because the model keeps which chats are chosen; two records of
  // it could drift apart.
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, the view gets mouse moves only while a button is down, and hover could not
  // follow the pointer.
  list->setMouseTracking(true);
  focusFromKeyboardOnly(list);
}

}  // namespace

// Members are initialised in the order the header declares them, and m_chosen is built from
// m_chats, so m_chats must stay declared first. The widgets are made without a parent; the layouts
// and the stacked widget below adopt them, which ties their lifetime to the page.
ForwardToScreen::ForwardToScreen(std::optional<ChatKey> currentChat, QWidget* parent)
    : Page(parent),
      m_currentChat(std::move(currentChat)),
      m_chats(new ForwardChatListModel(this)),
      m_chosen(new ChosenChats(m_chats, this)),
      m_chatDelegate(new ForwardChatDelegate(this)),
      m_chosenDelegate(new ForwardChosenDelegate(this)),
      m_appBar(new QWidget),
      m_back(new QToolButton),
      m_title(new PlainLabel(QStringLiteral("Forward to..."))),
      m_selected(new PlainLabel),
      m_body(new QStackedWidget),
      m_loadingPane(new QWidget),
      m_ring(new ProgressRing(AppTheme::blue(), 4)),
      m_emptyPane(new QWidget),
      m_emptyIcon(new PlainLabel),
      m_emptyText(new PlainLabel(QStringLiteral("No chats available"))),
      m_list(new QListView),
      m_panel(new QWidget),
      m_strip(new QListView),
      m_divider(new QWidget),
      m_field(new QLineEdit),
      m_send(new QToolButton) {
  // --- top bar: back, the title and, while chats are chosen, their count
  auto* bar = new QHBoxLayout(m_appBar);
  bar->setSpacing(0);
  bar->addWidget(m_back);
  bar->addSpacing(8);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(0);
  // The stretches above and below keep the titles centred in the bar's height, also when the count
  // is hidden and the title stands alone.
  titles->addStretch(1);
  titles->addWidget(m_title);
  titles->addWidget(m_selected);
  titles->addStretch(1);
  bar->addLayout(titles, 1);
  m_back->setAutoRaise(true);
  // Esc goes back from the keyboard too.
  focusFromKeyboardOnly(m_back);
  m_back->setCursor(Qt::PointingHandCursor);
  m_back->setToolTip(QStringLiteral("Back"));

  // --- body: progress, empty state or the list
  auto* loading = new QVBoxLayout(m_loadingPane);
  loading->addWidget(m_ring, 0, Qt::AlignCenter);
  auto* empty = new QVBoxLayout(m_emptyPane);
  empty->addStretch(1);
  empty->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
  empty->addWidget(m_emptyText, 0, Qt::AlignHCenter);
  empty->addStretch(1);
  m_emptyText->setAlignment(Qt::AlignCenter);
  styleList(m_list);
  m_list->setAccessibleName(QStringLiteral("Chats"));
  m_list->setModel(m_chats);
  m_list->setItemDelegate(m_chatDelegate);
  // The view measures one row and uses its size for all of them, so the delegate must give every
  // row the same height.
  m_list->setUniformItemSizes(true);
  m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_list->setCursor(Qt::PointingHandCursor);
  m_body->addWidget(m_loadingPane);
  m_body->addWidget(m_emptyPane);
  m_body->addWidget(m_list);

  // --- bottom panel: the chosen chats, a divider, the message and send
  styleList(m_strip);
  m_strip->setAccessibleName(QStringLiteral("Chosen chats"));
  m_strip->setModel(m_chosen);
  m_strip->setItemDelegate(m_chosenDelegate);
  m_strip->setFlow(QListView::LeftToRight);
  // Keeps the chosen chats in one row that scrolls sideways; the strip's fixed height has room for
  // just that.
  m_strip->setWrapping(false);
  m_strip->setUniformItemSizes(true);
  m_strip->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_divider->setFixedHeight(1);
  m_field->setPlaceholderText(QStringLiteral("Add a message..."));
  m_send->setCursor(Qt::PointingHandCursor);
  m_send->setToolTip(QStringLiteral("Send"));
  auto* panel = new QVBoxLayout(m_panel);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(0);
  panel->addWidget(m_strip);
  panel->addWidget(m_divider);
  auto* compose = new QHBoxLayout;
  compose->addWidget(m_field, 1);
  compose->addWidget(m_send, 0, Qt::AlignVCenter);
  // refresh finds this layout as item 2 of the panel, after the strip (0) and the divider (1). An
  // item inserted before it needs that index changed too.
  panel->addLayout(compose);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_appBar);
  // The stretch gives the body all height left by the bar and the panel, so the list shrinks when
  // the panel appears.
  column->addWidget(m_body, 1);
  column->addWidget(m_panel);

  connect(m_back, &QToolButton::clicked, this, &ForwardToScreen::goBack);
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
  connect(m_chosenDelegate, &ForwardChosenDelegate::removeRequested, this, &ForwardToScreen::unchoose);
  connect(m_chats, &ForwardChatListModel::chosenChanged, this, &ForwardToScreen::refresh);
  connect(m_send, &QToolButton::clicked, this, &ForwardToScreen::onSendPressed);
  connect(m_field, &QLineEdit::returnPressed, this, &ForwardToScreen::onSendPressed);
  AppearanceWatch::attach(this, [this] { refresh(); });

  // Must stay last: a QCoro task runs at once up to its first suspension, and the end of loadChats
  // calls refresh, which touches every widget made above.
  startDetached(loadChats(), QStringLiteral("loadChats"));
}

QCoro::Task<> ForwardToScreen::loadChats() {
  auto self = guarded(this);
  // Copied before the wait because the page may be gone when the answer comes, and the copy is
  // used before self is checked.
  const std::optional<ChatKey> leftOut = m_currentChat;
  QList<QJsonObject> offered;
  try {
    const QJsonValue answer = co_await ApiClient::callApi(
        QStringLiteral("GET"), config::backendBaseUrl() + QStringLiteral("/api/home/chats"), true);
    offered = forward_rules::offeredChats(answer, leftOut);
  } catch (const std::exception& error) {
    // After a failure the offered list is still empty, so the page leaves the loading state and
    // shows the empty pane.
    logLine(QStringLiteral("Error loading chats: ") + failureText(error));
  }
  // A page that closed meanwhile may still be filled: nothing shows it.
  if (!self) co_return;
  // Entries first, then the flag, then refresh, which picks the pane from both.
  self->m_chats->setEntries(std::move(offered));
  self->m_isLoading = false;
  self->refresh();
}

// Runs for the send button and for Return in the field. The targets are read from the model before
// the page is removed, and they travel as a QVariant holding exactly QList<ForwardTarget>, the
// type forwardSelectedMessages checks for.
void ForwardToScreen::onSendPressed() {
  if (m_chats->chosenCount() == 0) return;
  const QList<ForwardTarget> targets = m_chats->targets(m_field->text());
  if (Navigator* shownBy = navigator(); shownBy && isStillShown()) shownBy->remove(this, QVariant::fromValue(targets));
}

// Removes the page without a result, which forwardSelectedMessages takes as a cancelled choice.
void ForwardToScreen::goBack() {
  if (Navigator* shownBy = navigator(); shownBy && isStillShown()) shownBy->remove(this);
}

void ForwardToScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    goBack();
    return;
  }
  Page::keyPressEvent(event);
}

// Toggles before animating, because animateCheck reads the new chosen state to find which end to
// run to.
void ForwardToScreen::chooseRow(int row) {
  if (row < 0 || row >= m_chats->rowCount()) return;
  m_chats->toggle(row);
  animateCheck(row);
}

// Takes a key, not a row, because a chat's place in the strip differs from its row in the full
// list. A chat that is gone or no longer chosen is left alone, so a repeated request starts no
// second animation.
void ForwardToScreen::unchoose(const ChatKey& chat) {
  const int row = m_chats->rowOf(chat);
  if (row < 0 || !m_chats->isChosen(row)) return;
  m_chats->setChosen(row, false);
  animateCheck(row);
}

// Runs the row's check mark from its present progress to 1 when chosen or 0 when not, with at most
// one animation recorded per chat. A second tap at progress 0.4 stops the first run and goes from
// 0.4 back to 0. The chosen state must already be set when this is called.
void ForwardToScreen::animateCheck(int row) {
  const ChatKey chat = m_chats->keyAt(row);
  const QString chatKey = chat.text();
  const double from = m_chats->data(m_chats->index(row), ForwardChatListModel::CheckProgressRole).toDouble();
  const double to = m_chats->isChosen(row) ? 1.0 : 0.0;
  // Taken out of the hash and deleted here because an animation stopped midway emits no finished
  // signal, so its own clean-up below would not run.
  if (QVariantAnimation* running = m_checkAnimations.take(chatKey)) {
    running->stop();
    running->deleteLater();
  }
  // The check mark starts from where it stands, so a quick second tap turns it back smoothly.
  m_chats->setCheckProgress(row, from);
  auto* change = new QVariantAnimation(this);
  change->setStartValue(from);
  change->setEndValue(to);
  change->setDuration(kCheckChangeMs);
  // Captures the key and looks up the row at each step, since setEntries may replace the rows
  // while the animation runs.
  connect(change, &QVariantAnimation::valueChanged, this,
          [this, chat](const QVariant& value) { m_chats->setCheckProgress(m_chats->rowOf(chat), value.toDouble()); });
  connect(change, &QVariantAnimation::finished, this, [this, chat, chatKey, change, to] {
    m_chats->setCheckProgress(m_chats->rowOf(chat), to);
    // Removes the entry only if it is still this animation's, so a newer one for the same chat
    // stays recorded.
    if (m_checkAnimations.value(chatKey) == change) m_checkAnimations.remove(chatKey);
    change->deleteLater();
  });
  m_checkAnimations.insert(chatKey, change);
  change->start();
}

void ForwardToScreen::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  // Most resize steps may leave the look unchanged; comparing it first avoids a full restyle for
  // those. refresh stores the new look before it changes sizes, so resizes it causes itself find
  // it equal.
  if (ForwardLook::of(window()->size()) != m_look) refresh();
}

void ForwardToScreen::refresh() {
  const ThemeData theme = AppTheme::current();
  // window() is the page itself until it is placed in another widget, so a look taken during
  // construction may be provisional; resizeEvent corrects it.
  m_look = ForwardLook::of(window()->size());
  const ForwardLook& look = m_look;
  setBackground(this, theme.background);

  // Top bar.
  setBackground(m_appBar, theme.appBarBackground);
  // The back button is a square of wi(48), so the bar may not be lower than that. If hi(56) came
  // to 40 and wi(48) to 48, the bar would be 48 high.
  m_appBar->setFixedHeight(std::max(look.hi(56), look.wi(48)));
  m_appBar->layout()->setContentsMargins(look.wi(4), 0, look.wi(16), 0);
  const int backSize = look.wi(48);
  m_back->setFixedSize(backSize, backSize);
  m_back->setIconSize(QSize(look.wi(24), look.wi(24)));
  m_back->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), theme.appBarForeground, look.wi(24)));
  AppTextStyles::apply(m_title, AppTextStyles::text(look.w(18), QFont::DemiBold, theme.appBarForeground));
  AppTextStyles::apply(
      m_selected, AppTextStyles::text(look.w(12), QFont::Normal, AppTheme::withOpacity(theme.appBarForeground, 0.75)));
  const int chosen = m_chats->chosenCount();
  m_selected->setText(QString::number(chosen) + QStringLiteral(" selected"));
  m_selected->setVisible(chosen > 0);

  // Body.
  const QColor emptyColour = AppTheme::grey();
  const int emptyIconSize = look.wi(64);
  m_emptyIcon->setFixedSize(emptyIconSize, emptyIconSize);
  m_emptyIcon->setPixmap(AppIcon::icon(QStringLiteral("chat_bubble_outline"), emptyColour, emptyIconSize)
                             .pixmap(emptyIconSize, emptyIconSize));
  static_cast<QVBoxLayout*>(m_emptyPane->layout())->setSpacing(look.hi(16));
  AppTextStyles::apply(m_emptyText, AppTextStyles::text(look.w(16), QFont::Normal, emptyColour));
  setBackground(m_list, theme.background);
  setBackground(m_list->viewport(), theme.background);
  m_chatDelegate->setLook(look);
  m_chosenDelegate->setLook(look);
  // Loading is tested first: the model is also empty before the answer, and the empty text would
  // otherwise show too early.
  if (m_isLoading)
    m_body->setCurrentWidget(m_loadingPane);
  else if (m_chats->rowCount() == 0)
    m_body->setCurrentWidget(m_emptyPane);
  else
    m_body->setCurrentWidget(m_list);

  // Bottom panel, only while chats are chosen.
  setBackground(m_panel, theme.surface);
  setBackground(m_strip, theme.surface);
  setBackground(m_strip->viewport(), theme.surface);
  // Room for the scroll bar is reserved even while it is hidden, so the strip keeps its height
  // when it appears. With items 70 high, wi(4) at 4 and a bar of 12, that makes 70 + 8 + 12 = 90.
  const int bar = m_strip->horizontalScrollBar()->sizeHint().height();
  m_strip->setFixedHeight(m_chosenDelegate->itemHeight() + 2 * look.wi(4) + bar);
  m_strip->setSpacing(look.wi(4));
  setBackground(m_divider, theme.divider);
  auto* compose = static_cast<QHBoxLayout*>(m_panel->layout()->itemAt(2)->layout());
  compose->setContentsMargins(look.wi(12), look.hi(8), look.wi(12), look.hi(10));
  compose->setSpacing(look.wi(8));
  m_field->setFont(AppTextStyles::text(look.w(15)).font);
  const int sendSize = look.wi(48);
  m_send->setFixedSize(sendSize, sendSize);
  m_send->setIconSize(QSize(look.wi(22), look.wi(22)));
  m_send->setIcon(AppIcon::icon(QStringLiteral("send"), Qt::white, look.wi(22)));
  // Half the side as radius makes the square button round: 48 gives 24.
  m_send->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: none; border-radius: %2px; }"
                                       " QToolButton:hover { background-color: %3; }")
                            .arg(AppTheme::blue().name())
                            .arg(sendSize / 2)
                            .arg(AppTheme::blue().darker(115).name()));
  m_panel->setVisible(chosen > 0);

  // The views keep item positions from the last layout, so new delegate sizes need a fresh layout,
  // and new colours a repaint.
  m_list->doItemsLayout();
  m_strip->doItemsLayout();
  m_list->viewport()->update();
  m_strip->viewport()->update();
}
