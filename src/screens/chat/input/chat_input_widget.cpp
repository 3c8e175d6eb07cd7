/*
 * Lays out the input bar and redraws it from the values last handed to setValues(). refresh() is
 * the centre: it picks the document the field shows, fills or hides the edit and reply bars, sets
 * icons and colours, then fits the field's height and places the emoji panel. User actions go out
 * as signals and leave the values here unchanged. Enter and the send button meet in
 * sendOrSubmit(), which chooses between sending and submitting an edit. The widget keeps plain
 * pointers to both text documents, so they must outlive it.
 */
#include "chat/input/chat_input_widget.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/emoji_panel.h"
#include "files/download_names.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "support/service_registry.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace {

constexpr int kMaxLines = 6;
const QColor kReplyBlue = QColor::fromRgba(0xFF2196F3);

QToolButton* iconButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  focusFromKeyboardOnly(button);
  return button;
}

// A label's icon, grown with the window's width and the font scale as AppIcon::showOn() grows a button's.
void showInputIcon(QLabel* label, const QString& symbol, const QColor& colour, double size) {
  const int edge = wholePixelSize(AppIcon::scaledSize(label, size));
  label->setPixmap(AppIcon::icon(symbol, colour, edge).pixmap(edge, edge));
}

void useDocument(QPlainTextEdit* field, QTextDocument* document) {
  // refresh() calls this at every change of values; without this return the cursor would jump to
  // the end of the text each time.
  if (field->document() == document) return;
  // QPlainTextEdit works only with a QPlainTextDocumentLayout, and a plain QTextDocument comes
  // with another kind of layout. The right one must be in place before setDocument().
  if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
  field->setDocument(document);
  field->moveCursor(QTextCursor::End);
}

}  // namespace

ChatInputWidget::ChatInputWidget(QTextDocument* editText, QTextDocument* messageText, QWidget* parent)
    : QWidget(parent), m_editText(editText), m_messageText(messageText) {
  setObjectName(QStringLiteral("chatInput"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 6);
  column->setSpacing(4);

  m_editBar = new QWidget(this);
  m_editBar->setObjectName(QStringLiteral("editBar"));
  auto* editRow = new QHBoxLayout(m_editBar);
  editRow->setContentsMargins(12, 6, 4, 6);
  m_editIcon = new PlainLabel(m_editBar);
  m_editLabel = new PlainLabel(QStringLiteral("Editing message..."), m_editBar);
  m_cancelEdit = iconButton(m_editBar);
  m_cancelEdit->setAccessibleName(QStringLiteral("Cancel editing"));
  editRow->addWidget(m_editIcon);
  editRow->addWidget(m_editLabel, 1);
  editRow->addWidget(m_cancelEdit);
  column->addWidget(m_editBar);

  m_replyBar = new QWidget(this);
  m_replyBar->setObjectName(QStringLiteral("replyBar"));
  auto* replyRow = new QHBoxLayout(m_replyBar);
  replyRow->setContentsMargins(12, 6, 4, 6);
  auto* replyColumn = new QVBoxLayout;
  replyColumn->setSpacing(2);
  m_replyName = new PlainLabel(m_replyBar);
  auto* replyLine = new QHBoxLayout;
  replyLine->setSpacing(4);
  m_replyIcon = new PlainLabel(m_replyBar);
  m_replyText = new PlainLabel(m_replyBar);
  m_replyText->setTextFormat(Qt::PlainText);
  // An ignored width hint keeps a long quoted text from widening the whole bar; refresh() shortens
  // the text to fit.
  m_replyText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  replyLine->addWidget(m_replyIcon);
  replyLine->addWidget(m_replyText, 1);
  replyColumn->addWidget(m_replyName);
  replyColumn->addLayout(replyLine);
  m_cancelReply = iconButton(m_replyBar);
  m_cancelReply->setAccessibleName(QStringLiteral("Cancel reply"));
  replyRow->addLayout(replyColumn, 1);
  replyRow->addWidget(m_cancelReply, 0, Qt::AlignTop);
  column->addWidget(m_replyBar);

  m_composeBox = new QWidget(this);
  m_composeBox->setObjectName(QStringLiteral("composeBox"));
  auto* compose = new QHBoxLayout(m_composeBox);
  compose->setContentsMargins(4, 2, 4, 2);
  compose->setSpacing(2);
  m_emoji = iconButton(m_composeBox);
  m_attach = iconButton(m_composeBox);
  m_emoji->setAccessibleName(QStringLiteral("Emoji"));
  m_attach->setAccessibleName(QStringLiteral("Attach a file"));
  m_field = new QPlainTextEdit(m_composeBox);
  m_field->setObjectName(QStringLiteral("composeField"));
  m_field->setFrameShape(QFrame::NoFrame);
  m_field->setTabChangesFocus(true);
  m_field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The filter sees Enter before the field does, which is what lets eventFilter() turn it into a
  // send.
  m_field->installEventFilter(this);
  m_send = iconButton(m_composeBox);
  m_send->setObjectName(QStringLiteral("sendButton"));
  compose->addWidget(m_emoji, 0, Qt::AlignBottom);
  compose->addWidget(m_attach, 0, Qt::AlignBottom);
  compose->addWidget(m_field, 1, Qt::AlignBottom);
  compose->addWidget(m_send, 0, Qt::AlignBottom);
  column->addWidget(m_composeBox);

  useDocument(m_field, m_messageText);
  connect(m_emoji, &QToolButton::clicked, this, &ChatInputWidget::toggleEmoji);
  connect(m_attach, &QToolButton::clicked, this, &ChatInputWidget::attach);
  connect(m_send, &QToolButton::clicked, this, &ChatInputWidget::sendOrSubmit);
  connect(m_cancelEdit, &QToolButton::clicked, this, &ChatInputWidget::cancelEdit);
  connect(m_cancelReply, &QToolButton::clicked, this, &ChatInputWidget::cancelReply);
  // Both documents stay connected from here on, so switching between them needs no reconnecting.
  // fitField() measures whichever one the field shows, so a change in the other one leaves the
  // height as it was.
  for (QTextDocument* document : {m_editText, m_messageText})
    connect(document, &QTextDocument::contentsChanged, this, &ChatInputWidget::fitField);
  AppearanceWatch::attach(this, [this] { refresh(); });
  refresh();
}

void ChatInputWidget::setValues(const Values& values) {
  m_values = values;
  refresh();
}

// An edit goes out with its message id and its text, trimmed, so "  hi  " is submitted as "hi". A
// new message goes out as a bare signal; its text stays in the compose document.
void ChatInputWidget::sendOrSubmit() {
  if (m_values.editingMessageId)
    emit submitEdit(*m_values.editingMessageId, m_editText->toPlainText().trimmed());
  else
    emit send();
}

bool ChatInputWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_field || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // Only the main Enter key sends; the keypad's Enter is another key. Shift or
  // Ctrl with it leaves it to the field (a new line); Alt is not looked at.
  if (key->key() != Qt::Key_Return) return false;
  if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return false;
  // Holding Enter down sends once: the repeats are swallowed without sending, and so is the
  // release, so the field gets no part of an Enter that was handled here.
  if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) sendOrSubmit();
  return true;
}

// Example with 18-pixel lines, a document margin of 4 and no contents margins: 3 lines give 3 * 18
// + 8 = 62. Zero lines count as one and give 26, nine count as six and give 116.
int ChatInputWidget::fieldHeightFor(int lines) const {
  const int line = m_field->fontMetrics().lineSpacing();
  const QMargins margins = m_field->contentsMargins();
  return std::clamp(lines, 1, kMaxLines) * line + 2 * static_cast<int>(m_field->document()->documentMargin()) +
         margins.top() + margins.bottom();
}

// Counts lines as they are wrapped on screen, not paragraphs: one paragraph wrapped over three
// lines and an empty one make four. A block that has no laid-out lines yet counts as one.
void ChatInputWidget::fitField() {
  int lines = 0;
  for (QTextBlock block = m_field->document()->begin(); block.isValid(); block = block.next())
    lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
  m_field->setFixedHeight(fieldHeightFor(lines));
  // Up to six lines the field grows; past them it scrolls.
  m_field->setVerticalScrollBarPolicy(lines > kMaxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// The steps depend on each other: the document and the font are set first because fitField() near
// the end measures the shown document with the field's font metrics.
void ChatInputWidget::refresh() {
  const ThemeData theme = AppTheme::current();
  const double scale = m_values.textScale;
  const bool editing = m_values.editingMessageId.has_value();

  useDocument(m_field, editing ? m_editText : m_messageText);
  m_field->setPlaceholderText(editing ? QStringLiteral("Edit your message...") : QStringLiteral("Message"));
  m_field->setFont(theme.font(15 * scale));
  m_field->setStyleSheet(QStringLiteral("QPlainTextEdit{background:transparent;border:none;color:%1;}")
                             .arg(AppTheme::getTextColor(true).name(QColor::HexArgb)));

  m_editBar->setVisible(editing);
  m_editBar->setStyleSheet(
      QStringLiteral("#editBar{background:%1;}").arg(AppTheme::withOpacity(theme.primary, 0.1).name(QColor::HexArgb)));
  showInputIcon(m_editIcon, QStringLiteral("edit"), theme.primary, 18);
  m_editLabel->setFont(theme.font(13 * scale));
  m_editLabel->setStyleSheet(QStringLiteral("color:%1;").arg(theme.primary.name()));
  AppIcon::showOn(m_cancelEdit, QStringLiteral("close"), theme.icon, 20);

  const MessagePtr& reply = m_values.replyingTo;
  m_replyBar->setVisible(reply != nullptr);
  if (reply) {
    m_replyBar->setStyleSheet(
        QStringLiteral("#replyBar{background:%1;border-left:4px solid %2;border-radius:6px;}")
            .arg(theme.dark ? QStringLiteral("#424242") : QStringLiteral("#F5F5F5"), kReplyBlue.name()));
    m_replyName->setText(reply->userFullName.value_or(QStringLiteral("Unknown")));
    m_replyName->setFont(theme.font(13 * scale, QFont::Bold));
    m_replyName->setStyleSheet(QStringLiteral("color:%1;").arg(kReplyBlue.name()));
    QString line;
    if (reply->hasFile()) {
      const QString symbol = reply->isPDF()     ? QStringLiteral("picture_as_pdf")
                             : reply->isImage() ? QStringLiteral("image")
                                                : QStringLiteral("insert_drive_file");
      showInputIcon(m_replyIcon, symbol, AppTheme::getTextColor(false), 16);
      m_replyIcon->show();
      const QString name = reply->fileName.value_or(QString());
      // A file without a name is described by its kind: "Photo" for an image, "Document" for
      // anything else, a PDF included.
      line = !name.isEmpty()    ? download_names::shownName(name)
             : reply->isImage() ? QStringLiteral("Photo")
                                : QStringLiteral("Document");
    } else {
      m_replyIcon->hide();
      line = reply->messageText().value_or(QString());
    }
    m_replyText->setFont(theme.font(15 * scale));
    m_replyText->setStyleSheet(QStringLiteral("color:%1;").arg(AppTheme::getTextColor(false).name()));
    // simplified() folds line breaks and runs of spaces, so a message of several lines fits on
    // one. The room is the bar's width less 60 pixels, at least 40: a bar of 300 gives 240, one of
    // 80 gives 40 instead of 20. The label's font must already be set, since its metrics decide
    // the cut; the tooltip keeps the full text.
    m_replyText->setText(m_replyText->fontMetrics().elidedText(line.simplified(), Qt::ElideRight,
                                                               std::max(40, m_replyBar->width() - 60)));
    m_replyText->setToolTip(plainToolTip(line));
    AppIcon::showOn(m_cancelReply, QStringLiteral("close"), theme.icon, 20);
  }

  m_composeBox->setStyleSheet(
      QStringLiteral("#composeBox{background:%1;border-radius:22px;}").arg(theme.inputFill.name(QColor::HexArgb)));
  AppIcon::showOn(m_emoji, m_values.showEmojiPicker ? QStringLiteral("keyboard") : QStringLiteral("emoji_emotions"),
                  theme.icon, 24);
  AppIcon::showOn(m_attach, QStringLiteral("attach_file"), theme.icon, 24);
  AppIcon::showOn(m_send, editing ? QStringLiteral("check") : QStringLiteral("send"), theme.primary, 26);
  m_send->setToolTip(editing ? QStringLiteral("Update") : QStringLiteral("Send"));
  fitField();
  placeEmojiPanel();
}

// Creates the panel on first use and afterwards just hides and shows it, so it is kept between
// openings. When no provider is registered or it returns no panel, nothing is shown and the next
// refresh() tries again.
void ChatInputWidget::placeEmojiPanel() {
  if (!m_values.showEmojiPicker) {
    if (m_emojiPanel) m_emojiPanel->hide();
    return;
  }
  const int windowWidth = window() ? window()->width() : width();
  const platform::EmojiPanelLayout layout = platform::EmojiPanelLayout::forWindowWidth(windowWidth);
  if (!m_emojiPanel) {
    auto* provider = ServiceRegistry::instance().find<platform::EmojiPanelProvider>();
    if (!provider) return;
    m_emojiPanel = provider->createPanel(layout, this);
    if (!m_emojiPanel) return;
    // The cast relies on the constructor having given this widget a QVBoxLayout; the panel goes
    // below the compose row.
    qobject_cast<QVBoxLayout*>(this->layout())->addWidget(m_emojiPanel);
    connect(m_emojiPanel, &platform::EmojiPanel::emojiSelected, this,
            [this](const QString& emoji) { emit emojiSelected(QString(), emoji); });
    connect(m_emojiPanel, &platform::EmojiPanel::backspacePressed, this, &ChatInputWidget::backspace);
    m_panelWidth = windowWidth;
  } else if (windowWidth != m_panelWidth) {
    // Laying the panel out again is left for a real change of window width, since refresh() also
    // runs for changes that leave the width alone.
    m_emojiPanel->setPanelLayout(layout);
    m_panelWidth = windowWidth;
  }
  m_emojiPanel->show();
}
