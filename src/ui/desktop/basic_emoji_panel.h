#pragma once

#include "desktop/emoji_panel.h"

namespace platform {

// A stand-in picker: a grid of common emojis and a backspace button, until
// the full picker with categories, search and recents takes its place.
class BasicEmojiPanelProvider : public EmojiPanelProvider {
 public:
  EmojiPanel* createPanel(const EmojiPanelLayout& layout, QWidget* parent) override;
};

}  // namespace platform
