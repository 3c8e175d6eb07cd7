#pragma once

#include <QString>
#include <QWidget>

namespace platform {

// How the conversation wants its emoji panel laid out.
struct EmojiPanelLayout {
  int columns = 11;
  int emojiSize = 28;
  int height = 0;        // the panel's height; 0 leaves it to the panel
  int recentLimit = 28;  // recently used emojis kept under the preference "recent"
  QString noRecentsText = QStringLiteral("No Recents");
  QString searchHint = QStringLiteral("Search");

  // The layout for a window `windowWidth` logical pixels wide: 17 columns of
  // size 32 when it is wider than 768, else 11 of size 28, at the height below.
  static EmojiPanelLayout forWindowWidth(int windowWidth) {
    EmojiPanelLayout layout;
    const bool wide = windowWidth > 768;
    layout.columns = wide ? 17 : 11;
    layout.emojiSize = wide ? 32 : 28;
    layout.height = heightForWindowWidth(windowWidth);
    return layout;
  }
  // The panel's height there: 320 when wider than 768, else width × 250 / 375.
  static int heightForWindowWidth(int windowWidth) { return windowWidth > 768 ? 320 : windowWidth * 250 / 375; }
};

// The emoji picker shown under the conversation's input bar.
class EmojiPanel : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;

  // Lays the panel out anew, as after a change of the window's width.
  virtual void setPanelLayout(const EmojiPanelLayout& layout) = 0;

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
