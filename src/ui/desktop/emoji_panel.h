#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// How the conversation wants its emoji panel laid out.
struct EmojiPanelLayout {
  int columns = 11;
  int emojiSize = 28;
  int recentLimit = 28;  // recently used emojis kept under the preference "recent"
  QString noRecentsText = QStringLiteral("No Recents");
  QString searchHint = QStringLiteral("Search");
};

// The emoji picker shown under the conversation's input bar.
class EmojiPanel : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

 signals:
  void emojiSelected(const QString& emoji);
  void backspacePressed();
};

// Makes emoji panels; the platform's picker stands behind it.
class EmojiPanelProvider {
 public:
  virtual ~EmojiPanelProvider() = default;
  virtual EmojiPanel* createPanel(const EmojiPanelLayout& layout, QWidget* parent) = 0;
};

}  // namespace platform
