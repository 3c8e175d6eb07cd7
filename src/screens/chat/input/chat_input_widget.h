#pragma once

#include <optional>

#include <QPointer>
#include <QWidget>

#include "desktop/emoji_panel.h"
#include "hub/chat_stream_service.h"

class QLabel;
class QPlainTextEdit;
class QTextDocument;
class QToolButton;

// The conversation's input bar: the edit bar while a message is edited, the
// reply bar while a reply is written, the compose row (emoji panel toggle,
// attach, the text field, send) and the emoji panel. It keeps no state of its
// own: the conversation hands it its values at every change and reacts to its
// signals. The field shows the edit text while editing, else the compose text;
// both texts belong to the conversation.
class ChatInputWidget : public QWidget {
  Q_OBJECT

 public:
  struct Values {
    std::optional<qint64> editingMessageId;
    MessagePtr replyingTo;  // none: no reply bar
    bool showEmojiPicker = false;
    bool isWide = false;
    double textScale = 1;
    double heightScale = 1;
  };

  ChatInputWidget(QTextDocument* editText, QTextDocument* messageText, QWidget* parent = nullptr);

  void setValues(const Values& values);
  const Values& values() const { return m_values; }

  // The field is the bar's focus: Enter sends from it.
  QPlainTextEdit* field() const { return m_field; }
  QToolButton* emojiButton() const { return m_emoji; }
  QToolButton* attachButton() const { return m_attach; }
  QToolButton* sendButton() const { return m_send; }
  QWidget* editBar() const { return m_editBar; }
  QToolButton* cancelEditButton() const { return m_cancelEdit; }
  QWidget* replyBar() const { return m_replyBar; }
  QLabel* replyName() const { return m_replyName; }
  QLabel* replyText() const { return m_replyText; }
  QToolButton* cancelReplyButton() const { return m_cancelReply; }
  platform::EmojiPanel* emojiPanel() const { return m_emojiPanel; }

  // The field's height for `lines` lines of text, one to six.
  int fieldHeightFor(int lines) const;

 signals:
  void toggleEmoji();
  void attach();
  void send();
  void submitEdit(qint64 messageId, const QString& text);
  void cancelEdit();
  void cancelReply();
  void emojiSelected(const QString& category, const QString& emoji);
  void backspace();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sendOrSubmit();
  void refresh();
  void fitField();
  void placeEmojiPanel();

  QTextDocument* m_editText;
  QTextDocument* m_messageText;
  Values m_values;

  QWidget* m_editBar;
  QLabel* m_editIcon;
  QLabel* m_editLabel;
  QToolButton* m_cancelEdit;
  QWidget* m_replyBar;
  QLabel* m_replyName;
  QLabel* m_replyIcon;
  QLabel* m_replyText;
  QToolButton* m_cancelReply;
  QWidget* m_composeBox;
  QToolButton* m_emoji;
  QToolButton* m_attach;
  QPlainTextEdit* m_field;
  QToolButton* m_send;
  QPointer<platform::EmojiPanel> m_emojiPanel;
  int m_panelWidth = 0;  // the window width the panel was laid out for
};
