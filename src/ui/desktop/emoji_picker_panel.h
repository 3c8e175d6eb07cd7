#pragma once

#include <QList>
#include <QStringList>

#include "desktop/emoji_catalog.h"
#include "desktop/emoji_panel.h"
#include "desktop/emoji_recents.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QToolButton;

namespace platform {

class EmojiGridModel;

// The emoji picker under the input bar: the category bar on top (recently
// used first, then the catalog's groups), a grid of emojis in the middle
// (one item view over a model, drawn in Noto Color Emoji), and at the bottom
// the search button, the skin-tone choice and backspace. The search view puts
// a field in the category bar's place and shows the emojis whose English name
// matches.
class EmojiPickerPanel : public EmojiPanel {
  Q_OBJECT
 public:
  EmojiPickerPanel(const EmojiPanelLayout& layout, EmojiCatalog catalog, QWidget* parent = nullptr);
  ~EmojiPickerPanel() override;

  void setPanelLayout(const EmojiPanelLayout& layout) override;
  const EmojiPanelLayout& panelLayout() const { return m_layout; }

  // The typeface emojis are drawn in.
  static QString emojiFamily();

  // 0 is the recently used tab, then one per group.
  int tabCount() const;
  int currentTab() const { return m_tab; }
  void showTab(int tab);
  QStringList tabNames() const;
  // The emojis the grid shows now, in order.
  QStringList shownEmojis() const;
  bool isSearching() const;
  void openSearch();
  void closeSearch();
  // 0 for none, 1 to 5 light to dark.
  int skinTone() const { return m_tone; }
  void setSkinTone(int tone);

  QListView* grid() const { return m_grid; }
  QLineEdit* searchField() const { return m_search; }
  QLabel* emptyNotice() const { return m_empty; }
  // Chooses the emoji shown at `row`, as a click on it does.
  void choose(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  void refreshLook();
  void layoutGrid();

  EmojiPanelLayout m_layout;
  EmojiCatalog m_catalog;
  EmojiRecents m_recents;
  int m_tab = 0;
  int m_tone = 0;
  QStackedWidget* m_header;
  QList<QToolButton*> m_tabs;
  QButtonGroup* m_tabGroup;
  QLineEdit* m_search;
  QToolButton* m_closeSearch;
  QStackedWidget* m_body;
  QListView* m_grid;
  EmojiGridModel* m_model;
  QLabel* m_empty;
  QWidget* m_footer;
  QToolButton* m_searchButton;
  QToolButton* m_toneButton;
  QToolButton* m_backspace;
};

// Makes EmojiPickerPanels over the system's emoji data.
class EmojiPickerPanelProvider : public EmojiPanelProvider {
 public:
  EmojiPanel* createPanel(const EmojiPanelLayout& layout, QWidget* parent) override;
};

}  // namespace platform
