/*
 * Draws the chat's top bar, which has two faces: the avatar and title, or a count of selected
 * messages with action buttons. The owner pushes state in through setValues() and setChat(), and
 * the bar restyles its existing widgets from the stored copies. Clicks, keys and menu choices
 * leave as signals. The bar never edits the selection itself: it asks for it to be cleared and
 * changes face when new values arrive.
 */
#include "chat/chat_app_bar_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "chat/chat_detail_rules.h"
#include "chat/popup_item.h"
#include "config/app_config.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/focus_mark.h"
#include "look/notice_kind.h"
#include "widgets/circle_avatar.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace {

const QColor kBlue = QColor::fromRgba(0xFF2196F3);

QToolButton* barButton(QWidget* parent, const QString& name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  // Auto-raise draws the button's frame only while the mouse is over it, so the bar looks flat at
  // rest.
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  focusFromKeyboardOnly(button);
  return button;
}

}  // namespace

// Builds the widgets of both faces once; refresh() later only shows, hides and restyles them.
ChatAppBarWidget::ChatAppBarWidget(chatModel chat, ChatType chatType, QWidget* parent)
    : QWidget(parent), m_chat(std::move(chat)), m_chatType(chatType) {
  setObjectName(QStringLiteral("chatAppBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(4);
  m_leading = barButton(this, QStringLiteral("leading"));
  row->addWidget(m_leading);

  m_titleBlock = new QWidget(this);
  m_titleBlock->setCursor(Qt::PointingHandCursor);
  auto* block = new QHBoxLayout(m_titleBlock);
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(10);
  // The colour is chosen here from the chat id, with an empty string standing in for a missing id.
  m_avatar = new CircleAvatar(20, AppTheme::getRandomColor(m_chat.chatId.value_or(QString())), m_titleBlock);
  m_avatar->installEventFilter(this);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  m_title = new PlainLabel(m_titleBlock);
  m_title->setTextFormat(Qt::PlainText);
  // Ignoring the label's own width hint lets a long title shrink and be cut instead of forcing the
  // window wider.
  m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Watched for resizes, since the cut title depends on the label's width.
  m_title->installEventFilter(this);
  m_subtitle = new PlainLabel(QStringLiteral("Tap for info"), m_titleBlock);
  texts->addWidget(m_title);
  texts->addWidget(m_subtitle);
  block->addWidget(m_avatar);
  block->addLayout(texts, 1);
  m_titleBlock->installEventFilter(this);
  // On Tab's path as well: Enter or Space opens what a click on them opens.
  focusFromKeyboardOnly(m_titleBlock);
  focusFromKeyboardOnly(m_avatar);
  m_avatar->setAccessibleName(QStringLiteral("Profile picture"));
  row->addWidget(m_titleBlock, 1);
  // Needs the avatar, title and title block, so it comes after they are made.
  showChat();

  m_count = new PlainLabel(this);
  // Beside four buttons of a large font scale in a narrow window, the count
  // takes a second line rather than lose its end.
  m_count->setWordWrap(true);
  // The count has the same stretch as the title block. Only one of them is visible at a time, so
  // that one takes the free width.
  row->addWidget(m_count, 1);
  m_reply = barButton(this, QStringLiteral("reply"));
  m_copy = barButton(this, QStringLiteral("copy"));
  m_forward = barButton(this, QStringLiteral("forward"));
  m_menuButton = barButton(this, QStringLiteral("menu"));
  m_reply->setToolTip(QStringLiteral("Reply"));
  m_copy->setToolTip(QStringLiteral("Copy"));
  m_forward->setToolTip(QStringLiteral("Forward"));
  m_menuButton->setAccessibleName(QStringLiteral("More options"));
  for (QToolButton* button : {m_reply, m_copy, m_forward, m_menuButton}) row->addWidget(button);
  row->addSpacing(8);

  // The mode is read at the click, so one connection serves both as Close and as Back.
  connect(m_leading, &QToolButton::clicked, this, [this] {
    if (m_values.isSelectionMode)
      emit clearSelection();
    else
      emit back();
  });
  connect(m_reply, &QToolButton::clicked, this, [this] {
    // The id is sent before the clearing is asked for, since clearing may bring new values that no
    // longer hold it.
    if (const std::optional<qint64> id = singleSelectedId()) emit replyRequested(*id);
    emit clearSelection();
  });
  connect(m_copy, &QToolButton::clicked, this, &ChatAppBarWidget::copyRequested);
  connect(m_forward, &QToolButton::clicked, this, &ChatAppBarWidget::forwardRequested);
  connect(m_menuButton, &QToolButton::clicked, this, &ChatAppBarWidget::openMenu);
  // Colours are fixed into icons and style sheets, so a change of appearance needs them to be made
  // again.
  AppearanceWatch::attach(this, [this] { refresh(); });
  // Comes last because it touches the widgets of both faces.
  refresh();
}

// The bar grows with the text but never shrinks below 56: a scale of 1.5 gives 84, while 0.8 would
// give 44 and is raised to 56.
int ChatAppBarWidget::preferredHeight(double textScale) { return std::max(56, static_cast<int>(56 * textScale)); }

void ChatAppBarWidget::setValues(const Values& values) {
  m_values = values;
  refresh();
}

// Empty unless exactly one id is selected and it reads as a number: "42" gives 42, while "x" or
// two ids give nothing.
std::optional<qint64> ChatAppBarWidget::singleSelectedId() const {
  if (m_values.selectedIds.size() != 1) return std::nullopt;
  bool read = false;
  const qint64 id = m_values.selectedIds.front().toLongLong(&read);
  return read ? std::optional<qint64>(id) : std::nullopt;
}

// Also false when the selected id is not among the current messages. This decides whether the menu
// offers Edit.
bool ChatAppBarWidget::singleSelectedIsMine() const {
  const std::optional<qint64> id = singleSelectedId();
  if (!id) return false;
  const MessagePtr message = chat_detail_rules::findMessage(m_values.messages, *id);
  return message && chat_detail_rules::isMine(*message, m_values.currentUserId);
}

// These strings are keys that openMenu() turns into items and choose() into signals, so a new
// entry needs a branch in both. One own message selected gives edit, share, delete; two selected
// give share, delete.
QStringList ChatAppBarWidget::menuEntries() const {
  if (!m_values.isSelectionMode) return {QStringLiteral("refresh"), QStringLiteral("delete_all")};
  QStringList entries;
  if (singleSelectedIsMine()) entries.append(QStringLiteral("edit"));
  entries << QStringLiteral("share") << QStringLiteral("delete");
  return entries;
}

void ChatAppBarWidget::choose(const QString& value) {
  if (value == QLatin1String("refresh")) {
    emit refreshRequested(true);
  } else if (value == QLatin1String("delete_all")) {
    emit deleteAllRequested(m_chat.chatId.value_or(QString()));
  } else if (value == QLatin1String("edit")) {
    if (const std::optional<qint64> id = singleSelectedId()) emit editRequested(*id);
    emit clearSelection();
  } else if (value == QLatin1String("share")) {
    // A single message is sent whole, so the receiver can share more than its text. Several are
    // reduced to their texts, and if none has any the user is warned. The selection is cleared in
    // each case, even when the message was not found.
    if (const std::optional<qint64> id = singleSelectedId()) {
      if (const MessagePtr message = chat_detail_rules::findMessage(m_values.messages, *id))
        emit shareRequested(message);
    } else if (m_values.selectedIds.size() > 1) {
      const QStringList texts = chat_detail_rules::shareTexts(m_values.messages, m_values.selectedIds);
      if (texts.isEmpty())
        emit showSnackbar(QStringLiteral("No text to share"), noticeColour(NoticeKind::Warning));
      else
        emit shareTextsRequested(texts.join(QStringLiteral("\n\n")));
    }
    emit clearSelection();
  } else if (value == QLatin1String("delete")) {
    // The selection is not cleared here; that is left to whoever handles the deletion.
    emit deleteSelectedRequested();
  }
}

void ChatAppBarWidget::openMenu() {
  auto* menu = new QMenu(this);
  // The menu is built afresh for each opening, so its entries fit the current selection, and it
  // deletes itself when closed.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const double scale = m_values.textScale;
  const QColor text = AppTheme::getTextColor(true);
  for (const QString& value : menuEntries()) {
    if (value == QLatin1String("refresh"))
      addPopupItem(menu, value, QStringLiteral("refresh"), QStringLiteral("Refresh"), kBlue, text, 13 * scale);
    else if (value == QLatin1String("delete_all"))
      addPopupItem(menu, value, QStringLiteral("delete"), QStringLiteral("Delete All"),
                   noticeColour(NoticeKind::Failure), noticeColour(NoticeKind::Failure), 13 * scale);
    else if (value == QLatin1String("edit"))
      addPopupItem(menu, value, QStringLiteral("edit"), QStringLiteral("Edit"), kBlue, text, 13 * scale);
    else if (value == QLatin1String("share"))
      addPopupItem(menu, value, QStringLiteral("share"), QStringLiteral("Share"), kBlue, text, 13 * scale);
    else
      addPopupItem(menu, value, QStringLiteral("delete"), QStringLiteral("Delete"), noticeColour(NoticeKind::Failure),
                   noticeColour(NoticeKind::Failure), 13 * scale);
  }
  connect(menu, &QMenu::triggered, this, [this](QAction* action) { choose(action->data().toString()); });
  // Lines up the right edges of menu and button: a button 40 wide and a menu 160 wide give an x of
  // -120 from the button's left.
  menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width() - menu->sizeHint().width(), height())));
}

bool ChatAppBarWidget::eventFilter(QObject* watched, QEvent* event) {
  // Does not return, so the label still handles its own resize.
  if (watched == m_title && event->type() == QEvent::Resize) elideTitle();
  // The focus mark is painted by the bar, not by the focused child, so the bar must repaint when
  // focus comes or goes.
  if ((watched == m_avatar || watched == m_titleBlock) &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    update();
  if (event->type() == QEvent::KeyPress && !m_values.isSelectionMode &&
      (watched == m_avatar || watched == m_titleBlock)) {
    if (pressesFocused(static_cast<QKeyEvent*>(event))) {
      if (watched == m_avatar)
        emit avatarTapped();
      else
        emit infoTapped();
      // The avatar lies inside the title block. Stopping the event here keeps one key press from
      // opening both the picture and the info; the mouse branch below returns true for the same
      // reason.
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonRelease && !m_values.isSelectionMode) {
    // Only the left button acts; releases of other buttons go on to the normal handling.
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      if (watched == m_avatar) {
        emit avatarTapped();
        return true;
      }
      if (watched == m_titleBlock) {
        emit infoTapped();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ChatAppBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), AppTheme::current().dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white));
  // The keyboard's place in the title block: a ring round the avatar, or a frame round the block.
  if (m_avatar->hasFocus()) {
    // The avatar's position is relative to the title block, so it is mapped into the bar's
    // coordinates first. An avatar 40 wide gets a ring 46 wide with a radius of 23.
    const QRectF ring = QRectF(QRect(m_avatar->mapTo(this, QPoint(0, 0)), m_avatar->size())).adjusted(-3, -3, 3, 3);
    paintFocusMark(painter, ring, ring.width() / 2);
  } else if (m_titleBlock->hasFocus()) {
    // The title block is a direct child, so its geometry is already in the bar's coordinates.
    paintFocusMark(painter, QRectF(m_titleBlock->geometry()).adjusted(0, 2, 0, -2), 6);
  }
}

void ChatAppBarWidget::setChat(const chatModel& chat) {
  m_chat = chat;
  showChat();
}

void ChatAppBarWidget::showChat() {
  m_avatar->setText(chat_detail_rules::initialOf(m_chat.title));
  m_avatar->setPictureUrl(config::pictureAddress(m_chat.image));
  // Keeps the whole title apart from the label, which may hold only a cut copy; after the bar
  // widens, the full text is cut anew from here.
  m_titleText = m_chat.title.value_or(QStringLiteral("Unknown"));
  m_titleBlock->setAccessibleName(m_titleText);
  elideTitle();
}

void ChatAppBarWidget::elideTitle() {
  // One line, cut with an ellipsis where it does not fit.
  QString line = m_titleText;
  // A line break in the title would otherwise make the label taller than one line.
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Until it is laid out, the label has no width of its own to cut to.
  const int width = m_title->contentsRect().width();
  // While the label is hidden or has no width it gets the whole line; a later resize or refresh()
  // cuts it to fit.
  m_title->setText(m_title->isVisible() && width > 0 ? m_title->fontMetrics().elidedText(line, Qt::ElideRight, width)
                                                     : line);
  m_title->setToolTip(plainToolTip(m_titleText));
}

// Sets everything that depends on the values or the theme, whatever changed, so it can be called
// at any time after construction.
void ChatAppBarWidget::refresh() {
  const ThemeData theme = AppTheme::current();
  const double scale = m_values.textScale;
  const bool selecting = m_values.isSelectionMode;
  setFixedHeight(preferredHeight(scale));
  const QColor foreground = AppTheme::getTextColor(true);

  AppIcon::showOn(m_leading, selecting ? QStringLiteral("close") : QStringLiteral("arrow_back"), foreground, 24);
  m_leading->setToolTip(selecting ? QStringLiteral("Close") : QStringLiteral("Back"));
  // Visibility is switched before elideTitle() runs below, because a hidden title is not cut.
  m_titleBlock->setVisible(!selecting);
  m_count->setVisible(selecting);
  m_count->setText(QString::number(m_values.selectedIds.size()) + QStringLiteral(" selected"));
  m_count->setFont(theme.font(18 * scale, QFont::Medium));
  m_count->setStyleSheet(QStringLiteral("color:%1;").arg(foreground.name()));

  // A narrow window scales the avatar with the text, so 1.5 gives a radius of 24 and a width of
  // 48; a wide one keeps 20 and 40 at any scale.
  const int radius = m_values.isWide ? 20 : static_cast<int>(16 * scale);
  m_avatar->setFixedSize(2 * radius, 2 * radius);
  QFont initial = theme.font((m_values.isWide ? 24 : 22) * scale, QFont::Medium);
  m_avatar->setFont(initial);
  m_title->setFont(theme.font(16 * scale, QFont::Bold));
  // Cut again after the font is set, because the new font changes how much text fits.
  elideTitle();
  m_title->setStyleSheet(QStringLiteral("color:%1;").arg(foreground.name()));
  m_subtitle->setFont(theme.font(11.7 * scale));
  m_subtitle->setStyleSheet(
      QStringLiteral("color:%1;").arg(AppTheme::withOpacity(foreground, 0.7).name(QColor::HexArgb)));

  // A reply needs exactly one message, while Copy and Forward work on any selection.
  m_reply->setVisible(selecting && m_values.selectedIds.size() == 1);
  m_copy->setVisible(selecting);
  m_forward->setVisible(selecting);
  AppIcon::showOn(m_reply, QStringLiteral("reply"), foreground, 24);
  AppIcon::showOn(m_copy, QStringLiteral("content_copy"), foreground, 24);
  AppIcon::showOn(m_forward, QStringLiteral("forward"), foreground, 24);
  AppIcon::showOn(m_menuButton, QStringLiteral("more_vert"), foreground, 24);
}
