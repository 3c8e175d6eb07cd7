#include "home/responsive_chat_layout.h"

#include <utility>

#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "home/chat_list_menu.h"
#include "home/chat_list_screen.h"
#include "home/home_rules.h"
#include "hub/chat_stream_service.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"

namespace {

// The right pane while no conversation is open.
class WelcomePlaceholder : public QWidget {
 public:
  WelcomePlaceholder()
      : m_icon(new AppIcon(QStringLiteral("chat_bubble_outline"), {}, 80)),
        m_text(new PlainLabel(QStringLiteral("Select a chat to start messaging"))) {
    setAutoFillBackground(true);
    m_text->setAlignment(Qt::AlignCenter);
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(m_text);
    column->addStretch(1);
    AppearanceWatch::attach(this, [this] {
      const ThemeData theme = AppTheme::current();
      QPalette colours = palette();
      colours.setColor(QPalette::Window, theme.background);
      setPalette(colours);
      m_icon->setColor(AppTheme::withOpacity(theme.primary, 0.5));
      AppTextStyles::apply(m_text, AppTextStyles::text(18, QFont::Normal, theme.secondaryText));
    });
  }

 private:
  AppIcon* m_icon;
  QLabel* m_text;
};

std::optional<chatModel> chatOf(const QVariant& value) {
  if (value.canConvert<chatModel>() && value.metaType() == QMetaType::fromType<chatModel>())
    return value.value<chatModel>();
  if (value.metaType() == QMetaType::fromType<QVariantMap>())
    return chatModel::fromJson(QJsonObject::fromVariantMap(value.toMap()));
  return std::nullopt;
}

}  // namespace

ResponsiveChatLayout::ResponsiveChatLayout(ConversationFactory conversations, QVariantMap arguments, QWidget* parent)
    : Page(parent),
      m_conversations(std::move(conversations)),
      m_arguments(std::move(arguments)),
      m_splitter(new QSplitter(Qt::Horizontal)),
      m_list(new ChatListScreen([this](const chatModel& chat, ChatType chatType, ChatDetailCallbacks callbacks) {
        return pushedConversation(chat, chatType, std::move(callbacks));
      })),
      m_right(new QStackedWidget),
      m_welcome(new WelcomePlaceholder) {
  // The divider alone decides the panes' widths, within its limits.
  m_list->setMinimumWidth(1);
  m_right->setMinimumWidth(1);
  m_right->addWidget(m_welcome);
  m_splitter->addWidget(m_list);
  m_splitter->addWidget(m_right);
  m_splitter->setChildrenCollapsible(false);
  m_splitter->setHandleWidth(kDividerWidth);
  m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background: #BDBDBD; }"));
  m_splitter->handle(1)->setCursor(Qt::SplitHCursor);
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(m_splitter);

  m_splitter->handle(1)->installEventFilter(this);
  connect(&ChatStreamService::instance(), &ChatStreamService::metadataStream, this, &ResponsiveChatLayout::onChatEvent);
  arrange();
}

void ResponsiveChatLayout::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  arrange();
  if (m_checkedInitialChat) return;
  m_checkedInitialChat = true;
  // After the first frame, as the route's caller expects.
  QTimer::singleShot(0, this, [this] { checkInitialChat(); });
}

void ResponsiveChatLayout::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  arrange();
}

void ResponsiveChatLayout::arrange() {
  const QSize windowSize = window()->size();
  m_twoPane = windowSize.width() >= kTwoPaneWidth && windowSize.height() >= kTwoPaneHeight;
  m_arrangedWidth = width();
  if (m_twoPane) {
    m_list->setEmbedded(true, [this](const chatModel& chat, ChatType type) { onChatSelected(chat, type); });
    m_list->setSelectedChat(selectedKey());
    m_right->show();
    m_splitter->handle(1)->show();
    showConversation();
    applyFraction();
  } else {
    m_list->setEmbedded(false, [](const chatModel&, ChatType) {});
    m_list->setSelectedChat(std::nullopt);
    // One pane holds no conversation: the hidden one would keep the hub's open
    // chat (its unread count shown as none) and show stale messages when the
    // window widens. The selection stays, and the next conversation of that
    // chat, pushed by the list or opened anew by a wider window, takes up the
    // draft it leaves behind.
    closeConversation();
    m_right->setCurrentWidget(m_welcome);
    m_right->hide();
    m_splitter->handle(1)->hide();
  }
}

void ResponsiveChatLayout::applyFraction() {
  if (!m_twoPane) return;
  const int left = qRound(m_leftPaneFraction * m_arrangedWidth);
  const QSignalBlocker quiet(m_splitter);
  m_splitter->setSizes({left, std::max(0, m_arrangedWidth - left - kDividerWidth)});
}

void ResponsiveChatLayout::dragDivider(int distance) {
  if (m_arrangedWidth <= 0) return;
  m_leftPaneFraction =
      std::clamp(m_leftPaneFraction + double(distance) / m_arrangedWidth, kMinimumFraction, kMaximumFraction);
  applyFraction();
}

bool ResponsiveChatLayout::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_splitter->handle(1)) return Page::eventFilter(watched, event);
  // The divider follows the pointer's travel. The handle's own drag counts
  // from the edge of its grip, which is wider than the thin divider, so that
  // every grab, even one without a move, would narrow the list by a pixel.
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) return false;
      m_dragX = qRound(press->globalPosition().x());
      return true;
    }
    case QEvent::MouseMove: {
      if (!m_dragX) return false;
      const int x = qRound(static_cast<QMouseEvent*>(event)->globalPosition().x());
      dragDivider(x - *std::exchange(m_dragX, x));
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!m_dragX) return false;
      m_dragX.reset();
      return true;
    default: return false;
  }
}

std::optional<ChatKey> ResponsiveChatLayout::selectedKey() const {
  if (!m_selectedChat || !m_selectedChatType) return std::nullopt;
  return ChatKey{*m_selectedChatType, m_selectedChat->chatId.value_or(QString())};
}

QWidget* ResponsiveChatLayout::pushedConversation(const chatModel& chat, ChatType chatType,
                                                  ChatDetailCallbacks callbacks) {
  // The chat a narrower window closed takes up its draft here, and only once:
  // the layout lets go of it, so that what the user sends or clears from here
  // on is not brought back by a wider window.
  if (m_draft && m_draftKey == ChatKey{chatType, chat.chatId.value_or(QString())}) {
    callbacks.draft = std::exchange(m_draft, nullptr);
    m_draftKey.reset();
  }
  return m_conversations(chat, chatType, std::move(callbacks));
}

void ResponsiveChatLayout::onChatSelected(const chatModel& chat, ChatType chatType) {
  m_selectedChat = chat;
  m_selectedChatType = chatType;
  m_list->setSelectedChat(selectedKey());
  showConversation();
  // What is typed next goes to the chosen conversation, not to the list's search by typing.
  if (m_conversation) focusOpened(m_conversation);
}

void ResponsiveChatLayout::onBackToChatList() {
  m_selectedChat.reset();
  m_selectedChatType.reset();
  m_list->setSelectedChat(std::nullopt);
  forgetDraft();
  // The back button belongs to the conversation, which is still inside its
  // own click: it goes once that is over.
  if (m_conversation) {
    m_conversation->hide();
    m_conversation->deleteLater();
    m_conversation.clear();
  }
  m_conversationKey.reset();
  m_right->setCurrentWidget(m_welcome);
}

void ResponsiveChatLayout::closeConversation() {
  // The conversation that closes goes at once, before another one opens: its
  // clean-up at teardown (the hub's open chat) then can never undo what the
  // next conversation set up.
  delete m_conversation.data();
  m_conversation.clear();
  m_conversationKey.reset();
}

void ResponsiveChatLayout::showConversation() {
  if (!m_twoPane) return;
  if (!m_selectedChat || !m_selectedChatType) {
    closeConversation();
    forgetDraft();
    m_right->setCurrentWidget(m_welcome);
    return;
  }
  const std::optional<ChatKey> key = selectedKey();
  if (m_conversation && key == m_conversationKey) return;
  closeConversation();
  // The chat closed by a narrower window gets back its draft; another chat starts without one.
  if (!m_draft || m_draftKey != key) {
    m_draft = std::make_shared<ConversationDraft>();
    m_draftKey = key;
  }
  ChatDetailCallbacks callbacks;
  callbacks.draft = m_draft;
  callbacks.onBack = [self = guarded(this)] {
    if (self) self->onBackToChatList();
  };
  callbacks.onShowSnackbar = [self = guarded(this)](const QString& text, const QColor& colour) {
    if (self) self->showLeftSnackbar(text, colour);
  };
  m_conversation = m_conversations(*m_selectedChat, *m_selectedChatType, std::move(callbacks));
  m_conversationKey = key;
  m_right->addWidget(m_conversation);
  m_right->setCurrentWidget(m_conversation);
}

void ResponsiveChatLayout::forgetDraft() {
  m_draft.reset();
  m_draftKey.reset();
}

void ResponsiveChatLayout::showLeftSnackbar(const QString& text, const QColor& colour) {
  // Over the list while the home page is on top. While a page the
  // conversation opened covers it (a preview, whose upload reports its outcome
  // before it closes), the notice goes over the whole window, above whatever
  // page is on top, so no outcome is lost.
  Navigator* shownBy = navigator();
  if (!shownBy || !isStillShown()) return;
  SnackBarMessenger* messenger =
      shownBy->topPage() == this ? SnackBarMessenger::install(m_list) : SnackBarMessenger::of(shownBy);
  messenger->clear();
  SnackBarNotice notice;
  notice.message = text;
  notice.background = colour;
  notice.duration = std::chrono::seconds(2);
  notice.width = 320;
  messenger->show(std::move(notice));
}

void ResponsiveChatLayout::onChatEvent(const ChatMetadataEvent& event) {
  // Renaming and deletion are told of groups, by the group's id.
  if (!isStillShown() || selectedKey() != ChatKey{ChatType::GROUP, event.chatId}) return;
  if (event.event == ChatEvent::updated) {
    m_selectedChat = m_selectedChat->copyWith({.title = event.newName ? event.newName : m_selectedChat->title});
    // A conversation that can take a new record of its chat keeps its messages; one
    // that cannot keeps showing the old title until it is opened again.
    if (m_conversation && m_conversation->metaObject()->indexOfMethod("setChat(chatModel)") >= 0)
      QMetaObject::invokeMethod(m_conversation, "setChat", Q_ARG(chatModel, *m_selectedChat));
  } else if (event.event == ChatEvent::deleted) {
    m_selectedChat.reset();
    m_selectedChatType.reset();
    m_list->setSelectedChat(std::nullopt);
    showConversation();
  }
}

void ResponsiveChatLayout::checkInitialChat() {
  if (!isStillShown()) return;
  const auto entry = m_arguments.constFind(QStringLiteral("chat"));
  if (entry == m_arguments.constEnd()) return;
  // Anything but a chat record (or its JSON form) is not a chat to open.
  const std::optional<chatModel> chat = chatOf(*entry);
  if (!chat) return;
  const ChatType type = ChatKey::of(*chat).type;
  m_selectedChat = chat;
  m_selectedChatType = type;
  arrange();
  if (m_twoPane) {
    if (m_conversation) focusOpened(m_conversation);
    return;
  }
  ChatDetailCallbacks callbacks;
  callbacks.onMessageSent = [self = guarded(this)] {
    if (self) self->arrange();
  };
  navigator()->push(m_conversations(*chat, type, std::move(callbacks)));
}
