/*
 * Builds the emoji picker and keeps its grid in step with the chosen tab, search text and skin
 * tone. Those three are the state, and refresh() is the one place that turns them into the model's
 * rows, so a method that changes one sets it first and then calls refresh(). A click in the grid
 * goes through choose(), which records the emoji as recent and then emits it to the owner. Colours
 * come from refreshLook() and cell sizes from layoutGrid(), neither of which touches the rows.
 */
#include "desktop/emoji_picker_panel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/emoji_grid_model.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "widgets/keyboard_focus.h"
#include "widgets/plain_label.h"

namespace platform {
namespace {

constexpr int kBarHeight = 40;
// Ten tabs at this width need 320 pixels plus 8 of margins, which fits in 375; at the 40 that
// barButton() sets they would need 400.
constexpr int kTabMinimumWidth = 32;
const QString kRecentTabName = QStringLiteral("Recent");

// The tone chosen last, kept while the program runs.
int chosenTone = 0;

QFont emojiFont(int pixelSize) {
  QFont font(EmojiPickerPanel::emojiFamily());
  // Qt accepts only pixel sizes above zero, hence the floor of 1.
  font.setPixelSize(qMax(1, pixelSize));
  return font;
}

QString tabIcon(const EmojiGroup& group) {
  static const QHash<QString, QString> icons{
      {QStringLiteral("Smileys & Emotion"), QStringLiteral("😀")},
      {QStringLiteral("People & Body"), QStringLiteral("👋")},
      {QStringLiteral("Animals & Nature"), QStringLiteral("🐻")},
      {QStringLiteral("Food & Drink"), QStringLiteral("🍔")},
      {QStringLiteral("Travel & Places"), QStringLiteral("🚗")},
      {QStringLiteral("Activities"), QStringLiteral("⚽")},
      {QStringLiteral("Objects"), QStringLiteral("💡")},
      {QStringLiteral("Symbols"), QStringLiteral("🔣")},
      {QStringLiteral("Flags"), QStringLiteral("🏁")},
  };
  // A group name outside the table falls back to the group's first emoji, so a renamed or new
  // group still gets a usable tab.
  return icons.value(group.name, group.emojis.isEmpty() ? QStringLiteral("?") : group.emojis.first().text);
}

QString toneSample(int tone) {
  static const QStringList samples{QStringLiteral("✋"),       QStringLiteral("✋🏻"), QStringLiteral("✋🏼"),
                                   QStringLiteral("✋🏽"), QStringLiteral("✋🏾"), QStringLiteral("✋🏿")};
  return samples.value(tone, samples.first());
}

// One emoji per cell, centred, with a soft round mark under the pointer.
class EmojiCellDelegate : public QStyledItemDelegate {
 public:
  EmojiCellDelegate(int emojiSize, QObject* parent) : QStyledItemDelegate(parent), m_emojiSize(emojiSize) {}
  void setEmojiSize(int emojiSize) { m_emojiSize = emojiSize; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF cell = QRectF(option.rect).adjusted(1, 1, -1, -1);
    if (option.state & QStyle::State_MouseOver) {
      QPainterPath mark;
      mark.addRoundedRect(cell, 6, 6);
      painter->fillPath(mark, AppTheme::withOpacity(AppTheme::current().primary, 0.15));
    }
    // The glyph shrinks with its cell, keeping 6 pixels free: at size 28 a 40-pixel cell draws 28,
    // while a 30-pixel cell draws 24. The floor of 1 covers cells smaller than the gap.
    const int pixelSize = qMin(m_emojiSize, qMax(1, qMin(option.rect.width(), option.rect.height()) - 6));
    painter->setFont(emojiFont(pixelSize));
    painter->setPen(AppTheme::getTextColor(true));
    painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {m_emojiSize + 8, m_emojiSize + 8};
  }

 private:
  int m_emojiSize;
};

QToolButton* barButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setAutoRaise(true);
  focusFromKeyboardOnly(button);
  button->setFixedHeight(kBarHeight);
  button->setMinimumWidth(kBarHeight);
  button->setIconSize(QSize(24, 24));
  return button;
}

}  // namespace

QString EmojiPickerPanel::emojiFamily() { return QStringLiteral("Noto Color Emoji"); }

// Widgets created here without a parent get one when they are added to a layout or stack below.
// The catalog is moved into m_catalog, so the body must read the member and not the emptied
// parameter.
EmojiPickerPanel::EmojiPickerPanel(const EmojiPanelLayout& layout, EmojiCatalog catalog, QWidget* parent)
    : EmojiPanel(parent),
      m_layout(layout),
      m_catalog(std::move(catalog)),
      m_recents(layout.recentLimit),
      m_tone(chosenTone),
      m_header(new QStackedWidget),
      m_tabGroup(new QButtonGroup(this)),
      m_search(new QLineEdit),
      m_closeSearch(barButton(nullptr)),
      m_body(new QStackedWidget),
      m_grid(new QListView),
      m_model(new EmojiGridModel(this)),
      m_empty(new PlainLabel),
      m_footer(new QWidget),
      m_searchButton(barButton(nullptr)),
      m_toneButton(barButton(nullptr)),
      m_backspace(barButton(nullptr)) {
  setObjectName(QStringLiteral("emojiPanel"));
  setAutoFillBackground(true);

  // The category bar: recently used first, then each group.
  auto* tabs = new QWidget;
  auto* tabRow = new QHBoxLayout(tabs);
  tabRow->setContentsMargins(4, 0, 4, 0);
  tabRow->setSpacing(0);
  // The recently used tab takes index 0, so group i sits at tab i + 1. The tool tips below and
  // refresh() undo that shift with tab - 1.
  QStringList icons{QStringLiteral("🕘")};
  for (const EmojiGroup& group : m_catalog.groups()) icons.append(tabIcon(group));
  for (int tab = 0; tab < icons.size(); ++tab) {
    QToolButton* button = barButton(tabs);
    button->setObjectName(QStringLiteral("emojiTab"));
    button->setCheckable(true);
    button->setText(icons.at(tab));
    button->setFont(emojiFont(20));
    button->setToolTip(tab == 0 ? kRecentTabName : m_catalog.groups().at(tab - 1).name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Ten tabs share a phone-wide window (375) without running into each other.
    button->setMinimumWidth(kTabMinimumWidth);
    // The button's id is its tab index, which lets idClicked feed showTab() directly and lets
    // showTab() find the button again. The group is exclusive by default, so checking one tab
    // unchecks the last.
    m_tabGroup->addButton(button, tab);
    m_tabs.append(button);
    tabRow->addWidget(button);
  }
  // idClicked reports user clicks and not setChecked(), so showTab() can check a button without
  // calling itself.
  connect(m_tabGroup, &QButtonGroup::idClicked, this, &EmojiPickerPanel::showTab);

  // The search row, in the category bar's place while searching.
  auto* searchRow = new QWidget;
  auto* searchLine = new QHBoxLayout(searchRow);
  searchLine->setContentsMargins(4, 2, 8, 2);
  m_closeSearch->setObjectName(QStringLiteral("emojiSearchClose"));
  m_search->setObjectName(QStringLiteral("emojiSearchField"));
  m_search->setPlaceholderText(m_layout.searchHint);
  m_search->setClearButtonEnabled(true);
  searchLine->addWidget(m_closeSearch);
  searchLine->addWidget(m_search, 1);
  connect(m_closeSearch, &QToolButton::clicked, this, &EmojiPickerPanel::closeSearch);
  connect(m_search, &QLineEdit::textChanged, this, &EmojiPickerPanel::refresh);

  // The order of these two calls fixes the page numbers: 0 is the category bar and 1 the search
  // row, which isSearching(), openSearch() and closeSearch() rely on.
  m_header->addWidget(tabs);
  m_header->addWidget(searchRow);
  m_header->setFixedHeight(kBarHeight + 4);

  // The grid: one view over a model, never a widget per emoji.
  m_grid->setObjectName(QStringLiteral("emojiGrid"));
  m_grid->setModel(m_model);
  m_grid->setItemDelegate(new EmojiCellDelegate(m_layout.emojiSize, m_grid));
  m_grid->setViewMode(QListView::IconMode);
  m_grid->setFlow(QListView::LeftToRight);
  m_grid->setWrapping(true);
  m_grid->setResizeMode(QListView::Adjust);
  m_grid->setMovement(QListView::Static);
  // The cells share one size, so the view may measure one item and reuse the result across a group
  // of many emojis.
  m_grid->setUniformItemSizes(true);
  m_grid->setSelectionMode(QAbstractItemView::NoSelection);
  m_grid->setFrameShape(QFrame::NoFrame);
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setMouseTracking(true);
  m_grid->viewport()->setAutoFillBackground(false);
  m_grid->setAutoFillBackground(false);
  connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) { choose(index.row()); });

  m_empty->setObjectName(QStringLiteral("emojiEmptyNotice"));
  m_empty->setAlignment(Qt::AlignCenter);
  // Page 0 is the grid and page 1 the notice; refresh() selects them by these numbers.
  m_body->addWidget(m_grid);
  m_body->addWidget(m_empty);

  // The bottom bar: search, the skin tone, and backspace at the far end.
  auto* footer = new QHBoxLayout(m_footer);
  footer->setContentsMargins(4, 0, 4, 0);
  m_footer->setFixedHeight(kBarHeight);
  m_searchButton->setObjectName(QStringLiteral("emojiSearch"));
  m_searchButton->setToolTip(m_layout.searchHint);
  m_toneButton->setObjectName(QStringLiteral("emojiSkinTone"));
  m_toneButton->setToolTip(QStringLiteral("Skin tone"));
  m_toneButton->setFont(emojiFont(20));
  m_toneButton->setPopupMode(QToolButton::InstantPopup);
  auto* tones = new QMenu(m_toneButton);
  for (int tone = 0; tone <= EmojiCatalog::kToneCount; ++tone) {
    QAction* action = tones->addAction(toneSample(tone));
    action->setFont(emojiFont(20));
    // The tone is captured by value because the loop variable is gone by the time an action fires.
    connect(action, &QAction::triggered, this, [this, tone] { setSkinTone(tone); });
  }
  m_toneButton->setMenu(tones);
  m_backspace->setObjectName(QStringLiteral("emojiBackspace"));
  m_backspace->setToolTip(QStringLiteral("Backspace"));
  // Holding the button down repeats its clicked signal, so backspacePressed is emitted again and
  // again until release.
  m_backspace->setAutoRepeat(true);
  footer->addWidget(m_searchButton);
  footer->addWidget(m_toneButton);
  footer->addStretch(1);
  footer->addWidget(m_backspace);
  connect(m_searchButton, &QToolButton::clicked, this, &EmojiPickerPanel::openSearch);
  // The panel edits no text itself; the click is passed on as a signal for the owner to act on.
  connect(m_backspace, &QToolButton::clicked, this, &EmojiPanel::backspacePressed);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_header);
  column->addWidget(m_body, 1);
  column->addWidget(m_footer);

  if (m_layout.height > 0) setFixedHeight(m_layout.height);
  AppearanceWatch::attach(this, [this] { refreshLook(); });
  // The first fill comes last because it uses the tab buttons, both stacks, the grid and the
  // model.
  showTab(0);
}

EmojiPickerPanel::~EmojiPickerPanel() = default;

int EmojiPickerPanel::tabCount() const { return int(m_tabs.size()); }

QStringList EmojiPickerPanel::tabNames() const {
  QStringList names{kRecentTabName};
  for (const EmojiGroup& group : m_catalog.groups()) names.append(group.name);
  return names;
}

void EmojiPickerPanel::showTab(int tab) {
  // Out-of-range tabs are clamped, so -1 shows the recents. The recents tab always exists, which
  // keeps the upper bound at 0 or more even for an empty catalog.
  m_tab = qBound(0, tab, tabCount() - 1);
  if (QAbstractButton* button = m_tabGroup->button(m_tab)) button->setChecked(true);
  // During a search refresh() goes on showing the matches; the newly chosen tab then appears once
  // closeSearch() runs.
  refresh();
  m_grid->scrollToTop();
}

QStringList EmojiPickerPanel::shownEmojis() const { return m_model->texts(); }

bool EmojiPickerPanel::isSearching() const { return m_header->currentIndex() == 1; }

void EmojiPickerPanel::openSearch() {
  // The page is switched first because refresh() asks isSearching(), and clearing a filled field
  // already triggers a refresh.
  m_header->setCurrentIndex(1);
  m_footer->hide();
  m_search->clear();
  m_search->setFocus();
  // clear() emits nothing when the field was already empty, so the rows need this explicit call.
  // With no query the grid starts out blank.
  refresh();
}

void EmojiPickerPanel::closeSearch() {
  // As in openSearch(), the page changes before the field is cleared. m_tab was not touched by the
  // search, so the earlier tab comes back.
  m_header->setCurrentIndex(0);
  m_footer->show();
  m_search->clear();
  refresh();
}

void EmojiPickerPanel::setSkinTone(int tone) {
  m_tone = qBound(0, tone, EmojiCatalog::kToneCount);
  // Panels created later start with this tone; one that is already open keeps its own m_tone.
  chosenTone = m_tone;
  m_toneButton->setText(toneSample(m_tone));
  refresh();
}

void EmojiPickerPanel::choose(int row) {
  const QStringList& texts = m_model->texts();
  if (row < 0 || row >= texts.size()) return;
  // This must be a copy: `texts` refers to the model's list, which the refresh() below replaces
  // before the emoji is emitted.
  const QString emoji = texts.at(row);
  // The text is stored as shown, including its skin tone.
  m_recents.add(emoji);
  // The recently used tab follows at once; elsewhere the grid stays as it is.
  if (!isSearching() && m_tab == 0) refresh();
  // Emitting last means that receivers find the recents and the grid already up to date.
  emit emojiSelected(emoji);
}

// Fills texts and names in step, one name per text, from the search, the recents or a group, in
// that order of precedence. The names end up as tool tips, so a row without a name still needs an
// empty entry to keep later rows aligned.
void EmojiPickerPanel::refresh() {
  QStringList texts;
  QStringList names;
  QString emptyText;
  if (isSearching()) {
    for (const Emoji& emoji : m_catalog.search(m_search->text())) {
      texts.append(emoji.inTone(m_tone));
      names.append(emoji.name);
    }
  } else if (m_tab == 0) {
    for (const QString& emoji : m_recents.list()) {
      texts.append(emoji);
      // Recents keep the exact form that was chosen, so a change of tone does not alter them.
      // find() also accepts toned forms, and an emoji unknown to this catalog is still shown, just
      // without a name.
      const Emoji* known = m_catalog.find(emoji);
      names.append(known ? known->name : QString());
    }
    emptyText = m_layout.noRecentsText;
  } else {
    // m_tab is at least 1 here and showTab() has bounded it, so tab 3 reads group 2. The index
    // stays valid because the catalog does not change after construction.
    for (const Emoji& emoji : m_catalog.groups().at(m_tab - 1).emojis) {
      texts.append(emoji.inTone(m_tone));
      names.append(emoji.name);
    }
  }
  m_model->setEmojis(texts, names);
  m_empty->setText(emptyText);
  // The notice appears only where a text was set, which is the recents tab. A search without
  // matches leaves an empty grid instead.
  m_body->setCurrentIndex(texts.isEmpty() && !emptyText.isEmpty() ? 1 : 0);
}

void EmojiPickerPanel::refreshLook() {
  const ThemeData theme = AppTheme::current();
  QPalette own = palette();
  const QColor ground = theme.dark ? QColor::fromRgba(0xFF2A2A2A) : QColor::fromRgba(0xFFF2F2F2);
  // The panel fills its own background from the Window role, so changing the palette is enough to
  // recolour it.
  own.setColor(QPalette::Window, ground);
  setPalette(own);
  // The application's sheet gives lists the page's colour; the grid takes the panel's.
  m_grid->setStyleSheet(
      QStringLiteral("QListView#emojiGrid { background-color: %1; border: none; }").arg(ground.name()));
  const QString checked = QStringLiteral(
                              "QToolButton#emojiTab { border: none; border-bottom: 2px solid transparent; }"
                              "QToolButton#emojiTab:checked { border-bottom: 2px solid %1; }")
                              .arg(theme.primary.name());
  for (QToolButton* tab : std::as_const(m_tabs)) tab->setStyleSheet(checked);
  const QColor iconColour = AppTheme::getTextColor(false);
  m_searchButton->setIcon(AppIcon::icon(QStringLiteral("search"), iconColour, 24));
  m_closeSearch->setIcon(AppIcon::icon(QStringLiteral("arrow_back"), iconColour, 24));
  m_backspace->setIcon(AppIcon::icon(QStringLiteral("backspace"), iconColour, 24));
  m_toneButton->setText(toneSample(m_tone));
  QPalette notice = m_empty->palette();
  notice.setColor(QPalette::WindowText, AppTheme::getTextColor(false));
  m_empty->setPalette(notice);
  // The cell delegate reads the theme while painting, so a repaint picks up new colours without
  // resetting the model.
  m_grid->viewport()->update();
}

void EmojiPickerPanel::resizeEvent(QResizeEvent* event) {
  EmojiPanel::resizeEvent(event);
  layoutGrid();
}

void EmojiPickerPanel::setPanelLayout(const EmojiPanelLayout& layout) {
  m_layout = layout;
  if (m_layout.height > 0) setFixedHeight(m_layout.height);
  // The cast holds because the constructor installs this delegate. Code that puts another one on
  // the view returned by grid() would break it.
  static_cast<EmojiCellDelegate*>(m_grid->itemDelegate())->setEmojiSize(m_layout.emojiSize);
  layoutGrid();
  m_grid->viewport()->update();
}

void EmojiPickerPanel::layoutGrid() {
  // The columns share the width; a scroll bar's room is always kept so the
  // grid does not change when one appears.
  const int room = width() - m_grid->verticalScrollBar()->sizeHint().width();
  // With a width of 375 and a scroll bar of 15, 360 / 11 gives cells of 32 pixels, and the 8 left
  // over stay unused. The inner floor prevents a division by zero, and the outer one keeps cells
  // usable when the panel is very narrow or not yet sized.
  const int cell = qMax(8, room / qMax(1, m_layout.columns));
  m_grid->setGridSize(QSize(cell, cell));
  m_grid->setIconSize(QSize(m_layout.emojiSize, m_layout.emojiSize));
}

EmojiPanel* EmojiPickerPanelProvider::createPanel(const EmojiPanelLayout& layout, QWidget* parent) {
  // The constructor takes its catalog by value, so the panel works on its own copy of the shared
  // one.
  return new EmojiPickerPanel(layout, EmojiCatalog::system(), parent);
}

}  // namespace platform
