#include "lists/message_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include "lists/conversation_backdrop.h"
#include "lists/message_bubble_delegate.h"
#include "lists/message_list_model.h"
#include "lists/message_row_state.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"

namespace {

// Rows measured ahead per turn of the event loop, so that input and painting
// are never kept waiting long.
constexpr int kRowsMeasuredPerTurn = 40;
// Rows measured in sight can bring others into sight; a few rounds settle it.
constexpr int kSettleRounds = 8;

// Passes the rows on unchanged but never asks the model for more.
class WithoutFetchAtEnd : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  bool canFetchMore(const QModelIndex&) const override { return false; }
  void fetchMore(const QModelIndex&) override {}
};

}  // namespace

MessageListView::MessageListView(QWidget* parent) : RowStackView(parent) {
  m_proxy = new WithoutFetchAtEnd(this);
  auto* bubbleDelegate = new MessageBubbleDelegate(this);
  setItemDelegate(bubbleDelegate);
  bubbleDelegate->followRowsOf(m_proxy);
  // A picture's row takes the picture's height once it is known; the layout
  // keeps the rows in sight where they are.
  connect(bubbleDelegate, &MessageBubbleDelegate::pictureHeightsChanged, this,
          [this] { scheduleDelayedItemsLayout(); });
  setAccessibleName(QStringLiteral("Messages"));
  setModel(m_proxy);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setMouseTracking(true);
  // The backdrop covers every pixel of the viewport, so nothing is filled under it first.
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  connect(m_proxy, &QAbstractItemModel::rowsAboutToBeInserted, this,
          [this](const QModelIndex&, int first, int) { rowsComing(first); });
  connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
    m_stickToBottom = true;
    hideEditor();
  });
  connect(m_proxy, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    if (m_editorIndex.isValid() && m_editorIndex.row() >= from.row() && m_editorIndex.row() <= to.row()) hideEditor();
  });
  connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, [this] {
    if (!m_editorIndex.isValid()) hideEditor();
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &MessageListView::scrolled);

  // The one editor that lets the pointer select a bubble's text: it shows the
  // row's own text document, transparent, exactly where the delegate draws it.
  m_textEditor = new QTextEdit(viewport());
  m_textEditor->setObjectName(QStringLiteral("bubbleTextEditor"));
  m_textEditor->setReadOnly(true);
  m_textEditor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  m_textEditor->setAcceptRichText(false);
  m_textEditor->setFrameShape(QFrame::NoFrame);
  m_textEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_textEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_textEditor->setStyleSheet(QStringLiteral("QTextEdit { border: none; padding: 0px; min-height: 0px; }"));
  m_textEditor->viewport()->setAutoFillBackground(false);
  m_textEditor->viewport()->setMouseTracking(true);
  m_textEditor->viewport()->installEventFilter(this);
  m_textEditor->installEventFilter(this);
  m_textEditor->hide();

  // The conversation's own backdrop, behind the bubbles, in either theme.
  m_backdrop = new ConversationBackdrop(viewport());
  AppearanceWatch::attach(this, [this] {
    bubbles()->forgetLayouts();
    hideEditor();
    scheduleDelayedItemsLayout();
    viewport()->update();
  });
}

MessageListView::~MessageListView() { cancelLongPress(); }

int MessageListView::rowHeight(int row) const { return bubbles()->rowHeight(row); }

MessageBubbleDelegate* MessageListView::bubbles() const { return static_cast<MessageBubbleDelegate*>(itemDelegate()); }

void MessageListView::paintEvent(QPaintEvent* event) {
  // Painted here rather than through the palette, which the theme's style sheet overrides.
  QPainter painter(viewport());
  m_backdrop->paint(painter, backdropArea());
  painter.end();
  RowStackView::paintEvent(event);
}

QRect MessageListView::backdropArea() const {
  return {0, 0, viewport()->width(), viewport()->height() + viewportMargins().bottom()};
}

bool MessageListView::event(QEvent* event) {
  const bool handled = RowStackView::event(event);
  // The room below the viewport is the list's own: the backdrop is painted
  // there as one with the viewport's, so that it neither shows a seam nor
  // changes its scale when the room comes and goes.
  if (event->type() == QEvent::Paint && viewportMargins().bottom() > 0) {
    QPainter painter(this);
    painter.setClipRect(QRect(viewport()->geometry().bottomLeft() + QPoint(0, 1),
                              QSize(viewport()->width(), viewportMargins().bottom())));
    painter.translate(viewport()->pos());
    m_backdrop->paint(painter, backdropArea());
  }
  return handled;
}

void MessageListView::setBottomRoom(int pixels) {
  if (pixels == viewportMargins().bottom()) return;
  // A margin below the viewport rather than a longer scroll range: the
  // rows in sight stay where they are, as with any change of the view's height.
  setViewportMargins(0, 0, 0, pixels);
  update();
}

void MessageListView::setMessageModel(MessageListModel* model) {
  hideEditor();
  m_model = model;
  m_proxy->setSourceModel(model);
  m_stickToBottom = true;
}

void MessageListView::setRowState(MessageRowState* state) {
  if (m_rowState) disconnect(m_rowState, nullptr, this, nullptr);
  m_rowState = state;
  bubbles()->forgetRowHeights();
  // Opening a text behind "Read more" changes its row's height; a selection
  // puts the menu button beside a bubble.
  if (state)
    connect(state, &MessageRowState::changed, this, [this] {
      if (!m_textEditor->textCursor().hasSelection()) hideEditor();
      bubbles()->forgetRowHeights();
      scheduleDelayedItemsLayout();
      viewport()->update();
    });
  scheduleDelayedItemsLayout();
  viewport()->update();
}

void MessageListView::setChatType(ChatType type) {
  if (type == m_chatType) return;
  m_chatType = type;
  hideEditor();
  bubbles()->forgetRowHeights();
  scheduleDelayedItemsLayout();
  viewport()->update();
}

bool MessageListView::showsTextInEditor(const QModelIndex& index) const {
  return m_textEditor->isVisible() && m_editorIndex.isValid() && index.row() == m_editorIndex.row();
}

MessagePtr MessageListView::messageAtIndex(const QModelIndex& index) const {
  if (!m_model || !index.isValid() || index.row() >= m_model->rowCount()) return {};
  return m_model->messageAt(index.row());
}

void MessageListView::rowsComing(int first) {
  const int rows = m_proxy->rowCount();
  const QScrollBar* bar = verticalScrollBar();
  if (rows == 0 || (first == rows && bar->value() == bar->maximum())) {
    m_stickToBottom = true;
  } else if (first == 0) {
    m_anchor = indexAt(QPoint(0, 0));
    m_anchorTop = m_anchor.isValid() ? visualRect(m_anchor).top() : 0;
  }
}

void MessageListView::doItemsLayout() { layOutKeepingSight(); }

void MessageListView::resizeEvent(QResizeEvent* event) {
  const QScrollBar* bar = verticalScrollBar();
  const bool atNewest = bar->value() == bar->maximum();
  RowStackView::resizeEvent(event);
  // A taller or shorter view lays its rows out again only a moment later; the
  // range follows the new height at once, so the newest message is not hidden
  // below the view meanwhile.
  if (atNewest && m_proxy->rowCount() > 0) {
    m_stickToBottom = true;
    updateGeometries();
  }
}

void MessageListView::updateGeometries() {
  m_inGeometries = true;
  RowStackView::updateGeometries();
  // Rows that came or went are placed by the next layout, which keeps the sight then.
  const bool placed = !rowsAwaitLayout();
  if (placed && m_anchor.isValid()) {
    const int moved = visualRect(m_anchor).top() - m_anchorTop;
    m_anchor = QPersistentModelIndex();
    verticalScrollBar()->setValue(verticalScrollBar()->value() + moved);
  } else if (placed && m_stickToBottom && m_proxy->rowCount() > 0) {
    m_stickToBottom = false;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  }
  m_inGeometries = false;
  settleRowsInSight();
  if (bubbles()->takeEstimateGiven() && !m_finishingMeasure) measureAheadLater();
  followEditor();
}

void MessageListView::settleRowsInSight() {
  if (m_settling || !m_model) return;
  m_settling = true;
  for (int round = 0; round < kSettleRounds && !rowsInSightHaveMeasuredHeights(); ++round) layOutKeepingSight();
  m_settling = false;
}

// Measures each row in sight and compares it with the room the layout gave it.
bool MessageListView::rowsInSightHaveMeasuredHeights() {
  if (rowsAwaitLayout()) return false;
  const QModelIndex first = indexAt(QPoint(0, 0));
  if (!first.isValid()) return true;
  const int rows = m_proxy->rowCount();
  const int width = viewport()->width();
  const int bottom = viewport()->height();
  bool measured = true;
  for (int row = first.row(); row < rows; ++row) {
    const QModelIndex index = m_proxy->index(row, 0);
    const QRect room = visualRect(index);
    if (room.top() >= bottom) break;
    if (bubbles()->measuredHeight(index, width, true) != room.height()) measured = false;
  }
  return measured;
}

void MessageListView::layOutKeepingSight() {
  const QScrollBar* bar = verticalScrollBar();
  if (bar->value() == bar->maximum()) {
    m_stickToBottom = true;
  } else if (!m_anchor.isValid()) {
    m_anchor = indexAt(QPoint(0, 0));
    m_anchorTop = m_anchor.isValid() ? visualRect(m_anchor).top() : 0;
  }
  bubbles()->beginLayout();
  RowStackView::doItemsLayout();
}

void MessageListView::measureAheadLater() {
  m_measureNext = m_proxy->rowCount() - 1;  // again from the newest: rows measured since are passed over
  if (m_measureQueued) return;
  m_measureQueued = true;
  QTimer::singleShot(0, this, &MessageListView::measureAhead);
}

void MessageListView::measureAhead() {
  const int width = viewport()->width();
  for (int measured = 0; m_measureNext >= 0 && measured < kRowsMeasuredPerTurn; --m_measureNext) {
    const QModelIndex index = m_proxy->index(m_measureNext, 0);
    if (!index.isValid() || bubbles()->isMeasured(index, width)) continue;
    bubbles()->measuredHeight(index, width, false);
    ++measured;
  }
  if (m_measureNext >= 0) {
    QTimer::singleShot(0, this, &MessageListView::measureAhead);
    return;
  }
  m_measureQueued = false;
  // Every row is measured now. Should the heights of a very long list not
  // all be kept, the rows left estimated are not measured round and round.
  m_finishingMeasure = true;
  layOutKeepingSight();
  m_finishingMeasure = false;
}

void MessageListView::scrollContentsBy(int dx, int dy) {
  RowStackView::scrollContentsBy(dx, dy);
  followEditor();
}

void MessageListView::scrolled(int value) {
  // A scroll by the user, or to a quoted message, can bring rows into sight
  // that were laid out from their estimates.
  if (!m_inGeometries) settleRowsInSight();
  value = verticalScrollBar()->value();
  if (!m_model || value - verticalScrollBar()->minimum() > kFetchDistance) return;
  if (m_model->canFetchMore({})) m_model->fetchMore({});
}

// The pointer.

void MessageListView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    RowStackView::mousePressEvent(event);
    return;
  }
  // A press outside the selected text lets the selection go.
  if (m_textEditor->textCursor().hasSelection()) hideEditor();
  pressAt(event->position().toPoint(), event->globalPosition().toPoint());
  event->accept();
}

void MessageListView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  if (m_pressed && (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
    m_dragged = true;
    cancelLongPress();
  }
  if (!(event->buttons() & Qt::LeftButton)) pointerMovedTo(position);
  event->accept();
}

void MessageListView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    RowStackView::mouseReleaseEvent(event);
    return;
  }
  releaseAt(event->position().toPoint());
  event->accept();
}

void MessageListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second click is one more tap, not an edit or an activation.
  mousePressEvent(event);
}

void MessageListView::contextMenuEvent(QContextMenuEvent* event) {
  const QPoint position = event->reason() == QContextMenuEvent::Mouse ? event->pos() : QPoint();
  const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(position) : currentIndex();
  const MessagePtr message = messageAtIndex(index);
  if (!message) return;
  if (event->reason() == QContextMenuEvent::Mouse &&
      bubbles()->hitAt(index, visualRect(index), position).part == MessageBubbleDelegate::Part::None)
    return;
  emit messageMenuRequested(message, event->globalPos());
}

void MessageListView::pressAt(const QPoint& position, const QPoint& globalPosition) {
  cancelLongPress();
  m_pressed = true;
  m_longPressed = false;
  m_dragged = false;
  m_pressPosition = position;
  m_pressGlobal = globalPosition;
  const QModelIndex index = indexAt(position);
  m_pressIndex = index;
  if (bubbles()->hitAt(index, visualRect(index), position).part == MessageBubbleDelegate::Part::None) return;
  // The view may be gone by the time the clock calls (a page closed with the
  // pointer still down), so the call checks first.
  m_longPressTimer = Clock::current().callAfter(kLongPress, [this, alive = QPointer<MessageListView>(this)] {
    if (!alive) return;
    m_longPressTimer.reset();
    const MessagePtr message = messageAtIndex(m_pressIndex);
    if (!m_pressed || !message) return;
    m_longPressed = true;
    emit messageMenuRequested(message, m_pressGlobal);
  });
}

void MessageListView::releaseAt(const QPoint& position) {
  const bool tap = m_pressed && !m_longPressed && !m_dragged;
  m_pressed = false;
  cancelLongPress();
  if (tap) clickAt(position);
}

void MessageListView::cancelLongPress() {
  if (m_longPressTimer) Clock::current().cancel(*m_longPressTimer);
  m_longPressTimer.reset();
}

void MessageListView::clickAt(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  const MessagePtr message = messageAtIndex(index);
  if (!message) return;
  const MessageBubbleDelegate::Hit hit = bubbles()->hitAt(index, visualRect(index), position);
  using Part = MessageBubbleDelegate::Part;
  if (hit.part == Part::MenuButton) {
    emit floatingMenuRequested(message, viewport()->mapToGlobal(position));
    return;
  }
  if (hit.part == Part::Sender) {
    emit senderClicked(message->senderId.value_or(QString()));
    return;
  }
  if (message->isDeleted.value_or(false)) return;  // a deleted bubble takes no taps
  switch (hit.part) {
    case Part::Quote:
      if (message->replyToMessageId) emit quoteClicked(*message->replyToMessageId);
      break;
    case Part::File: emit fileClicked(message); break;
    case Part::Link: emit linkClicked(hit.link); break;
    case Part::ReadMore: toggleExpanded(index); break;
    case Part::Text:
      if (bubbles()->textToggles(index, visualRect(index).width()))
        toggleExpanded(index);
      else
        emit messageClicked(message);
      break;
    case Part::Bubble: emit messageClicked(message); break;
    default: break;
  }
}

void MessageListView::toggleExpanded(const QModelIndex& index) {
  const MessagePtr message = messageAtIndex(index);
  if (!m_rowState || !message || !message->messageId) return;  // a message without id cannot be opened
  m_rowState->setExpanded(*message->messageId, !m_rowState->isExpanded(*message->messageId));
}

void MessageListView::pointerMovedTo(const QPoint& position) {
  const QModelIndex index = indexAt(position);
  const MessageBubbleDelegate::Hit hit = bubbles()->hitAt(index, visualRect(index), position);
  using Part = MessageBubbleDelegate::Part;
  const bool hand = hit.part == Part::Link || hit.part == Part::ReadMore || hit.part == Part::MenuButton ||
                    (hit.part == Part::Text && bubbles()->textToggles(index, visualRect(index).width()));
  viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (m_textEditor->textCursor().hasSelection()) return;  // the selection stays where it was made
  if (hit.part == Part::Text || hit.part == Part::Link) {
    if (!showsTextInEditor(index)) placeEditor(index);
  } else if (m_textEditor->isVisible()) {
    hideEditor();
  }
}

void MessageListView::placeEditor(const QModelIndex& index) {
  const QRect rect = bubbles()->textRect(index, visualRect(index));
  const std::shared_ptr<const QTextDocument> document = bubbles()->textDocument(index, visualRect(index).width());
  if (rect.isEmpty() || !document) {
    hideEditor();
    return;
  }
  const bool hadOne = m_editorIndex.isValid();
  m_editorIndex = index;
  QTextDocument* copy = document->clone(m_textEditor);
  copy->setTextWidth(document->textWidth());
  m_textEditor->setDocument(copy);
  const MessagePtr message = messageAtIndex(index);
  const bool selected = m_rowState && message && message->messageId && m_rowState->isSelected(*message->messageId);
  // None of the look the theme gives input fields: the editor must lie on the
  // text exactly; only the selection shows.
  const QColor highlight = selected ? AppTheme::withOpacity(AppTheme::blue(), 0.3) : QColor::fromRgba(0xFF9E9E9E);
  const QColor text = AppTheme::current().dark ? QColor(Qt::white) : QColor(Qt::black);
  const auto css = [](const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
  };
  m_textEditor->setStyleSheet(
      QStringLiteral("QTextEdit, QTextEdit:focus { background: transparent; border: none; border-radius: 0px;"
                     " padding: 0px; margin: 0px; min-height: 0px; selection-background-color: %1;"
                     " selection-color: %2; }")
          .arg(css(highlight), css(text)));
  m_textEditor->setGeometry(rect);
  m_textEditor->viewport()->setCursor(bubbles()->textToggles(index, visualRect(index).width()) ? Qt::PointingHandCursor
                                                                                               : Qt::IBeamCursor);
  m_textEditor->show();
  if (hadOne) viewport()->update();
  viewport()->update(visualRect(index));
}

void MessageListView::hideEditor() {
  if (!m_textEditor) return;
  const bool shown = m_textEditor->isVisible();
  m_textEditor->hide();
  QTextCursor cursor = m_textEditor->textCursor();
  cursor.clearSelection();
  m_textEditor->setTextCursor(cursor);
  m_editorIndex = QPersistentModelIndex();
  if (shown) viewport()->update();
}

void MessageListView::followEditor() {
  if (!m_textEditor || !m_textEditor->isVisible()) return;
  if (!m_editorIndex.isValid()) {
    hideEditor();
    return;
  }
  const QRect rect = bubbles()->textRect(m_editorIndex, visualRect(m_editorIndex));
  if (rect.isEmpty())
    hideEditor();
  else
    m_textEditor->setGeometry(rect);
}

bool MessageListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_textEditor->viewport() && watched != m_textEditor) return RowStackView::eventFilter(watched, event);
  const auto toView = [this](const QPointF& local) {
    return m_textEditor->viewport()->mapTo(viewport(), local.toPoint());
  };
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched == m_textEditor->viewport() && mouse->button() == Qt::LeftButton)
        pressAt(toView(mouse->position()), mouse->globalPosition().toPoint());
      break;  // the editor starts its selection
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched != m_textEditor->viewport()) break;
      const QPoint position = toView(mouse->position());
      if (m_pressed && (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragged = true;
        cancelLongPress();
      }
      if (!(mouse->buttons() & Qt::LeftButton)) {
        const QModelIndex index = indexAt(position);
        const MessageBubbleDelegate::Hit hit = bubbles()->hitAt(index, visualRect(index), position);
        const bool hand =
            hit.part == MessageBubbleDelegate::Part::Link || bubbles()->textToggles(index, visualRect(index).width());
        m_textEditor->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::IBeamCursor);
        if (!m_textEditor->textCursor().hasSelection() && !m_textEditor->geometry().contains(position))
          pointerMovedTo(position);
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (watched != m_textEditor->viewport() || mouse->button() != Qt::LeftButton) break;
      const QPoint position = toView(mouse->position());
      const bool tap = m_pressed && !m_longPressed && !m_dragged && !m_textEditor->textCursor().hasSelection();
      m_pressed = false;
      cancelLongPress();
      if (tap) clickAt(position);
      break;
    }
    case QEvent::Wheel:
      // The editor holds one bubble's text and has nothing to scroll: the wheel scrolls the list.
      if (watched != m_textEditor->viewport()) break;
      wheelEvent(static_cast<QWheelEvent*>(event));
      return true;
    case QEvent::ContextMenu: {
      // With text selected, the editor's own menu copies it; else the message's menu.
      if (m_textEditor->textCursor().hasSelection()) break;
      auto* menu = static_cast<QContextMenuEvent*>(event);
      const MessagePtr message = messageAtIndex(m_editorIndex);
      if (message) emit messageMenuRequested(message, menu->globalPos());
      return true;
    }
    default: break;
  }
  return RowStackView::eventFilter(watched, event);
}
