/*
 * Builds an emoji panel as a grid of buttons with a backspace button beneath it. Clicks on the
 * buttons come out as the panel's own signals, emojiSelected with the emoji's text or
 * backspacePressed, so a user of the panel connects to it alone.
 */
#include "desktop/basic_emoji_panel.h"

#include <QGridLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform {
namespace {

// The order here is the order on screen, filled row by row.
const QStringList kCommonEmojis{
    QStringLiteral("😀"),      QStringLiteral("😂"),    QStringLiteral("😊"), QStringLiteral("😍"), QStringLiteral("😘"),
    QStringLiteral("😎"),      QStringLiteral("🤔"), QStringLiteral("😢"), QStringLiteral("😡"), QStringLiteral("👍"),
    QStringLiteral("👎"),      QStringLiteral("👏"),    QStringLiteral("🙏"), QStringLiteral("💪"), QStringLiteral("🎉"),
    QStringLiteral("❤️"), QStringLiteral("🔥"),    QStringLiteral("✅"), QStringLiteral("⭐"), QStringLiteral("💯")};

QToolButton* newButton(const QString& text, int size, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setAutoRaise(true);
  QFont font = button->font();
  font.setPixelSize(size);
  button->setFont(font);
  return button;
}

}  // namespace

EmojiPanel* BasicEmojiPanelProvider::createPanel(const EmojiPanelLayout& layout, QWidget* parent) {
  auto* panel = new EmojiPanel(parent);
  auto* column = new QVBoxLayout(panel);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  // At least one column, because the count divides the index below and zero would crash.
  const int columns = std::max(1, layout.columns);
  for (int index = 0; index < kCommonEmojis.size(); ++index) {
    const QString emoji = kCommonEmojis.at(index);
    QToolButton* button = newButton(emoji, layout.emojiSize, panel);
    // The emoji is captured by value because the loop's variable is gone by the time of a click.
    QObject::connect(button, &QToolButton::clicked, panel, [panel, emoji] { emit panel->emojiSelected(emoji); });
    // With 8 columns, index 19 lands in row 2, column 3, both counted from 0.
    grid->addWidget(button, index / columns, index % columns);
  }
  QToolButton* backspace = newButton(QStringLiteral("⌫"), layout.emojiSize, panel);
  backspace->setObjectName(QStringLiteral("emojiBackspace"));
  QObject::connect(backspace, &QToolButton::clicked, panel, &EmojiPanel::backspacePressed);
  column->addWidget(backspace, 0, Qt::AlignRight);
  return panel;
}

}  // namespace platform
