/*
 * Checks how emojis are parsed, searched, shown, chosen and deleted, mostly against a small data
 * file written into a temporary folder. The catalog tests read that file directly. The panel tests
 * build a picker on top of it, drive it with real mouse and key events, and then compare three
 * results: the emitted signals, the emojis on show and the recents in the preferences. Those
 * preferences outlive a single panel, so they must be opened before a panel is made. The last two
 * groups are parameterised: one deletes whole graphemes from strings, fields and documents, the
 * other saves pictures of the panel by width and theme.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include "desktop/emoji_catalog.h"
#include "desktop/emoji_picker_panel.h"
#include "look/root_appearance.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/screenshot.h"
#include "support/test_preferences.h"
#include "widgets/graphemes.h"

using platform::EmojiCatalog;
using platform::EmojiPickerPanel;

namespace {

// A few lines of each kind the data file holds.
const char kFixture[] = R"(# emoji-test.txt
# Version: 15.0

# group: Smileys & Emotion

# subgroup: face-smiling
1F600                                                  ; fully-qualified     # 😀 E1.0 grinning face
1F602                                                  ; fully-qualified     # 😂 E0.6 face with tears of joy
263A FE0F                                              ; fully-qualified     # ☺️ E0.6 smiling face
263A                                                   ; unqualified         # ☺ E0.6 smiling face

# group: People & Body

# subgroup: hand-fingers-open
1F44B                                                  ; fully-qualified     # 👋 E0.6 waving hand
1F44B 1F3FB                                            ; fully-qualified     # 👋🏻 E1.0 waving hand: light skin tone
1F44B 1F3FC                                            ; fully-qualified     # 👋🏼 E1.0 waving hand: medium-light skin tone
1F44B 1F3FD                                            ; fully-qualified     # 👋🏽 E1.0 waving hand: medium skin tone
1F44B 1F3FE                                            ; fully-qualified     # 👋🏾 E1.0 waving hand: medium-dark skin tone
1F44B 1F3FF                                            ; fully-qualified     # 👋🏿 E1.0 waving hand: dark skin tone
1F575 FE0F 200D 2642 FE0F                              ; fully-qualified     # 🕵️‍♂️ E4.0 man detective
1F575 1F3FD 200D 2642 FE0F                             ; fully-qualified     # 🕵🏽‍♂️ E4.0 man detective: medium skin tone
1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FF                ; fully-qualified     # 🧑🏻‍🤝‍🧑🏿 E12.1 people holding hands: light skin tone, dark skin tone

# group: Component
1F3FB                                                  ; component           # 🏻 E1.0 light skin tone

# group: Symbols
0031 FE0F 20E3                                         ; fully-qualified     # 1️⃣ E0.6 keycap: 1

# group: Flags
1F1EE 1F1F3                                            ; fully-qualified     # 🇮🇳 E2.0 flag: India
1F468 200D 1F469 200D 1F467 200D 1F466                 ; fully-qualified     # 👨‍👩‍👧‍👦 E2.0 family: man, woman, girl, boy

#EOF
)";

// Writes the fixture and returns its path. The file is closed when the function returns, so the
// text is on disk before a catalog reads it. If opening fails, the path is returned all the same
// and the checks on the catalog's contents fail instead.
QString fixturePath(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("emoji-test.txt"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(kFixture);
  return path;
}

QStringList textsOf(const QList<platform::Emoji>& emojis) {
  QStringList texts;
  for (const platform::Emoji& emoji : emojis) texts.append(emoji.text);
  return texts;
}

// Members are destroyed in reverse order: the window goes first and takes its child panels with
// it, while the catalog and the folder still exist.
class EmojiPanelTest : public ::testing::Test {
 protected:
  // The preferences are opened before a test body can make a panel, because panels show the stored
  // recents as soon as they open. The folder serves both the preferences and the data file.
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    openTestPreferences(folder);
    catalog = EmojiCatalog::fromFile(fixturePath(folder));
  }
  // The appearance is one instance for the whole process, so a test that turned it dark would
  // otherwise pass that on to the next one.
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }

  // The window owns the returned panel, so tests don't delete it. On the first call the panel is
  // added before the window is shown and becomes visible with it. A child added to a window
  // already on screen stays hidden until it is shown itself.
  EmojiPickerPanel* makePanel(int columns = 11) {
    platform::EmojiPanelLayout layout;
    layout.columns = columns;
    auto* panel = new EmojiPickerPanel(layout, catalog, &window);
    panel->setGeometry(0, 0, 375, 250);
    window.resize(375, 250);
    window.show();
    return panel;
  }
  // visualRect() answers in the coordinates of the viewport, so the click has to go there and not
  // to the list view around it. The row must be within the visible part of the grid.
  void clickCell(EmojiPickerPanel* panel, int row) {
    const QRect cell = panel->grid()->visualRect(panel->grid()->model()->index(row, 0));
    QTest::mouseClick(panel->grid()->viewport(), Qt::LeftButton, {}, cell.center());
  }
  // A missing value, broken JSON and JSON that isn't an array all end as an empty list, so a
  // failed comparison with this list can also mean that nothing readable was stored.
  QStringList storedRecents() const {
    const QString text = preferences->getString(preference_keys::recentEmojis).value_or(QString());
    QStringList list;
    for (const QJsonValue& each : QJsonDocument::fromJson(text.toUtf8()).array()) list.append(each.toString());
    return list;
  }

  QTemporaryDir folder;
  EmojiCatalog catalog;
  QWidget window;
};

}  // namespace

// Walks through the parsing rules with the fixture: which lines become entries, which become tones
// of another entry and which are dropped.
TEST(EmojiCatalogTest, GroupsNamesAndTonesComeFromTheDataFile) {
  QTemporaryDir folder;
  const EmojiCatalog catalog = EmojiCatalog::fromFile(fixturePath(folder));
  ASSERT_FALSE(catalog.isBuiltIn());
  QStringList groups;
  for (const platform::EmojiGroup& group : catalog.groups()) groups.append(group.name);
  // The components are parts, not a group to pick from.
  EXPECT_EQ(groups, (QStringList{"Smileys & Emotion", "People & Body", "Symbols", "Flags"}));
  // Only fully-qualified forms, in file order.
  EXPECT_EQ(textsOf(catalog.groups().at(0).emojis), (QStringList{"😀", "😂", "☺️"}));
  // The name is what follows the emoji and its version: "😂 E0.6 face with tears of joy" gives
  // "face with tears of joy".
  EXPECT_EQ(catalog.groups().at(0).emojis.at(1).name, QStringLiteral("face with tears of joy"));
  // Toned forms join their plain one; a pair of different tones is not offered.
  const QList<platform::Emoji>& people = catalog.groups().at(1).emojis;
  // Nine lines in this group leave two entries. Five tones fold into the waving hand, one folds
  // into the detective, and the pair of people with two tones is dropped.
  EXPECT_EQ(textsOf(people), (QStringList{"👋", QStringLiteral("🕵️‍♂️")}));
  EXPECT_EQ(people.at(0).tones, (QStringList{"👋🏻", "👋🏼", "👋🏽", "👋🏾", "👋🏿"}));
  // Tones count from 1, light to dark, and 0 means the plain form. Tone 4 is therefore the fourth
  // entry of the list, at index 3.
  EXPECT_EQ(people.at(0).inTone(4), QStringLiteral("👋🏾"));
  EXPECT_EQ(people.at(0).inTone(0), QStringLiteral("👋"));
  // The selector that the tone replaces is matched too; missing tones fall back to the plain form.
  EXPECT_EQ(people.at(1).inTone(3), QStringLiteral("🕵🏽‍♂️"));
  // The fixture has just the medium tone of the detective, so tone 3 finds it and tone 1 gives the
  // plain form.
  EXPECT_EQ(people.at(1).inTone(1), QStringLiteral("🕵️‍♂️"));
  // Flags is at index 3 because the skipped component group takes no place. The family stays one
  // entry although it joins four people.
  EXPECT_EQ(textsOf(catalog.groups().at(3).emojis), (QStringList{"🇮🇳", QStringLiteral("👨‍👩‍👧‍👦")}));
}

TEST(EmojiCatalogTest, WithoutADataFileTheBuiltInSetStandsIn) {
  // Reading a missing file gives an empty catalog, not the built-in one, so the caller has to
  // choose the fallback.
  EXPECT_TRUE(EmojiCatalog::fromFile(QStringLiteral("/nonexistent/emoji-test.txt")).isEmpty());
  const EmojiCatalog builtIn = EmojiCatalog::builtIn();
  EXPECT_TRUE(builtIn.isBuiltIn());
  EXPECT_EQ(builtIn.size(), 20);
  // This machine has the data of the unicode-data package: the whole set.
  const EmojiCatalog& system = EmojiCatalog::system();
  // Stops here when no data file is installed, since the numbers below hold for the full set only.
  ASSERT_FALSE(EmojiCatalog::systemFilePath().isEmpty());
  EXPECT_FALSE(system.isBuiltIn());
  // A lower bound leaves room for data files of different Unicode versions. The nine groups are
  // the ten of the standard file without its components.
  EXPECT_GT(system.size(), 1500);
  EXPECT_EQ(system.groups().size(), 9);
  EXPECT_EQ(system.groups().first().emojis.first().text, QStringLiteral("😀"));
}

TEST(EmojiPanelLayoutTest, WideAndNarrowWindows) {
  struct Case {
    // The expected values for one window width. The rows 768 and 769 sit on both sides of the
    // limit: 768 still gets the narrow layout.
    int width, columns, emojiSize, height;
  };
  for (const Case& each :
       {Case{375, 11, 28, 250}, Case{768, 11, 28, 512}, Case{769, 17, 32, 320}, Case{1600, 17, 32, 320}}) {
    const auto layout = platform::EmojiPanelLayout::forWindowWidth(each.width);
    EXPECT_EQ(layout.columns, each.columns) << each.width;
    EXPECT_EQ(layout.emojiSize, each.emojiSize) << each.width;
    EXPECT_EQ(layout.recentLimit, 28);
    // In the narrow layout the height is two thirds of the width: 375 gives 250 and 768 gives 512.
    // Above the limit it stays at 320, whatever the width.
    EXPECT_EQ(platform::EmojiPanelLayout::heightForWindowWidth(each.width), each.height) << each.width;
  }
}

TEST(EmojiCatalogTest, SearchMatchesEveryWordOfTheEnglishName) {
  QTemporaryDir folder;
  const EmojiCatalog catalog = EmojiCatalog::fromFile(fixturePath(folder));
  // Case doesn't matter, and matches come in the order of the catalog.
  EXPECT_EQ(textsOf(catalog.search(QStringLiteral("FACE"))), (QStringList{"😀", "😂", "☺️"}));
  // The words may stand in any order but must all be found: three names contain "face", one of
  // them also "joy".
  EXPECT_EQ(textsOf(catalog.search(QStringLiteral("joy face"))), (QStringList{"😂"}));
  EXPECT_EQ(textsOf(catalog.search(QStringLiteral("india"))), (QStringList{"🇮🇳"}));
  // A query of blanks has no words to match. It gives nothing rather than the whole catalog.
  EXPECT_TRUE(catalog.search(QStringLiteral("  ")).isEmpty());
  EXPECT_TRUE(catalog.search(QStringLiteral("unicorn")).isEmpty());
  // Words are matched from their start: "ear" is not found inside "tears".
  EXPECT_TRUE(catalog.search(QStringLiteral("ear")).isEmpty());
  EXPECT_EQ(textsOf(catalog.search(QStringLiteral("tear"))), (QStringList{"😂"}));
}

TEST_F(EmojiPanelTest, OpensOnTheRecentTabWhichSaysNoRecentsAtFirst) {
  EmojiPickerPanel* panel = makePanel();
  // The recents take tab 0, so a catalog group at index n is found on tab n + 1.
  EXPECT_EQ(panel->tabNames(), (QStringList{"Recent", "Smileys & Emotion", "People & Body", "Symbols", "Flags"}));
  EXPECT_EQ(panel->currentTab(), 0);
  EXPECT_TRUE(panel->shownEmojis().isEmpty());
  // isVisible() is true only if the parents are visible too, which is why makePanel() shows the
  // window.
  EXPECT_TRUE(panel->emptyNotice()->isVisible());
  EXPECT_EQ(panel->emptyNotice()->text(), QStringLiteral("No Recents"));
}

TEST_F(EmojiPanelTest, ChoosingAnEmojiSendsItAndKeepsItFirstInTheRecents) {
  EmojiPickerPanel* panel = makePanel();
  QSignalSpy chosen(panel, &platform::EmojiPanel::emojiSelected);
  // The buttons are found by object name and used by position, so they must be created in tab
  // order: Recent first, then the four groups.
  const QList<QToolButton*> tabs = panel->findChildren<QToolButton*>(QStringLiteral("emojiTab"));
  ASSERT_EQ(tabs.size(), 5);
  QTest::mouseClick(tabs.at(1), Qt::LeftButton);
  ASSERT_EQ(panel->currentTab(), 1);
  EXPECT_EQ(panel->shownEmojis(), (QStringList{"😀", "😂", "☺️"}));
  // The repeated emoji moves to the front instead of being added again. The list goes from 😂 to 😀
  // 😂 and then to 😂 😀, while the signal is sent for each of the three clicks.
  clickCell(panel, 1);
  clickCell(panel, 0);
  clickCell(panel, 1);
  ASSERT_EQ(chosen.size(), 3);
  EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("😂"));
  EXPECT_EQ(chosen.at(1).at(0).toString(), QStringLiteral("😀"));
  // Most recent first, each once, kept under "recent".
  EXPECT_EQ(storedRecents(), (QStringList{"😂", "😀"}));
  QTest::mouseClick(tabs.at(0), Qt::LeftButton);
  EXPECT_EQ(panel->shownEmojis(), (QStringList{"😂", "😀"}));
  EXPECT_FALSE(panel->emptyNotice()->isVisible());

  // Another panel, later, shows them too.
  EmojiPickerPanel* next = makePanel();
  EXPECT_EQ(next->shownEmojis(), (QStringList{"😂", "😀"}));
}

TEST_F(EmojiPanelTest, RecentsKeepTheLimitAndSurviveABrokenStoredValue) {
  // Has to be stored before the panel is constructed. The panel must open with empty recents and
  // replace the value at the next choice.
  preferences->setString(preference_keys::recentEmojis, QStringLiteral("{not json"));
  platform::EmojiPanelLayout layout;
  layout.recentLimit = 3;
  EmojiPickerPanel panel(layout, EmojiCatalog::system());
  EXPECT_TRUE(panel.shownEmojis().isEmpty());
  panel.showTab(1);
  // Taken before anything is chosen, to have the texts of the rows for the comparison below.
  const QStringList smileys = panel.shownEmojis();
  // choose() takes a row of the tab on show and needs no visible window. With a limit of 3, rows 0
  // and 1 are pushed out by rows 3 and 4.
  for (int row = 0; row < 5; ++row) panel.choose(row);
  // The three chosen last, the last one first.
  EXPECT_EQ(storedRecents(), (QStringList{smileys.at(4), smileys.at(3), smileys.at(2)}));
  panel.showTab(0);
  EXPECT_EQ(panel.shownEmojis(), storedRecents());
}

TEST_F(EmojiPanelTest, SearchShowsMatchesInTheChosenSkinTone) {
  EmojiPickerPanel* panel = makePanel();
  QSignalSpy chosen(panel, &platform::EmojiPanel::emojiSelected);
  QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("emojiSearch")), Qt::LeftButton);
  ASSERT_TRUE(panel->isSearching());
  EXPECT_EQ(panel->searchField()->placeholderText(), QStringLiteral("Search"));
  EXPECT_TRUE(panel->searchField()->isVisible());
  // Three letters are enough, as a word matches from its start: "wav" finds "waving hand".
  QTest::keyClicks(panel->searchField(), "wav");
  EXPECT_EQ(panel->shownEmojis(), (QStringList{"👋"}));
  // The tone changes while the search is open, and the results on show must follow without typing
  // again.
  panel->setSkinTone(3);
  EXPECT_EQ(panel->shownEmojis(), (QStringList{"👋🏽"}));
  clickCell(panel, 0);
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("👋🏽"));
  // The recents store the toned text itself, not the plain emoji with a tone beside it.
  EXPECT_EQ(storedRecents(), (QStringList{"👋🏽"}));
  QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("emojiSearchClose")), Qt::LeftButton);
  EXPECT_FALSE(panel->isSearching());
  EXPECT_EQ(panel->shownEmojis(), (QStringList{"👋🏽"}));  // back on the recently used tab
  panel->setSkinTone(0);
}

TEST_F(EmojiPanelTest, BackspaceAndTheColumnsOfTheLayout) {
  EmojiPickerPanel* panel = makePanel(4);
  QSignalSpy backspace(panel, &platform::EmojiPanel::backspacePressed);
  QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("emojiBackspace")), Qt::LeftButton);
  EXPECT_EQ(backspace.size(), 1);
  // With four columns, the fourth emoji of a long group ends the first row.
  EmojiPickerPanel wide(platform::EmojiPanelLayout{.columns = 4}, EmojiCatalog::system(), &window);
  wide.setGeometry(0, 0, 375, 250);
  // The window is already visible, so this later child must be shown on its own.
  wide.show();
  wide.showTab(1);
  QListView* grid = wide.grid();
  const QRect fourth = grid->visualRect(grid->model()->index(3, 0));
  const QRect fifth = grid->visualRect(grid->model()->index(4, 0));
  EXPECT_EQ(fourth.top(), grid->visualRect(grid->model()->index(0, 0)).top());
  EXPECT_GT(fifth.top(), fourth.top());
  // No widget per emoji: the grid is one view.
  EXPECT_LT(wide.findChildren<QWidget*>().size(), 40);
}

namespace {

// One row of the table: the text before the deletion and what must be left after it. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct GraphemeCase {
  const char* name;
  QString text;
  QString left;
};

class GraphemeDeletion : public ::testing::TestWithParam<GraphemeCase> {};

}  // namespace

TEST_P(GraphemeDeletion, OneUserPerceivedCharacterGoes) {
  EXPECT_EQ(Graphemes::removeLast(GetParam().text), GetParam().left);
  // The same before the cursor of a text field and of a text document, with text after it.
  QLineEdit field(GetParam().text + QStringLiteral("z"));
  // Positions count UTF-16 units, not characters. In the flag case the cursor goes to 6, two
  // letters and four units, and must stand at 2 afterwards. The "z" behind it shows that nothing
  // after the cursor is touched.
  field.setCursorPosition(int(GetParam().text.size()));
  Graphemes::deleteBefore(&field);
  EXPECT_EQ(field.text(), GetParam().left + QStringLiteral("z"));
  EXPECT_EQ(field.cursorPosition(), GetParam().left.size());
  QTextDocument document(QStringLiteral("top\n") + GetParam().text + QStringLiteral("z"));
  QTextCursor cursor(&document);
  // The 4 skips "top" and its line break, so the cursor stands right behind the tested text.
  cursor.setPosition(4 + int(GetParam().text.size()));
  Graphemes::deleteBefore(cursor);
  // At the start of a line, the line break is what goes.
  const QString lineStart = GetParam().text.isEmpty() ? QStringLiteral("top") : QStringLiteral("top\n");
  // With empty text the cursor is at the start of the second line, so the two lines join into
  // "topz". In the field above, the same case has nothing to delete and keeps "z".
  EXPECT_EQ(document.toPlainText(), lineStart + GetParam().left + QStringLiteral("z"));
}

// The cases differ in what holds a character together. The family is 11 UTF-16 units, four pairs
// and three joiners, and goes in one step. Two flags are four regional indicators in a row, which
// must be paired from the start so that just the second flag goes.
INSTANTIATE_TEST_SUITE_P(
    Table, GraphemeDeletion,
    ::testing::Values(GraphemeCase{"Letter", QStringLiteral("ab"), QStringLiteral("a")},
                      GraphemeCase{"Empty", QString(), QString()},
                      GraphemeCase{"ZwjFamily", QStringLiteral("hi 👨‍👩‍👧‍👦"), QStringLiteral("hi ")},
                      GraphemeCase{"Flag", QStringLiteral("go🇮🇳"), QStringLiteral("go")},
                      GraphemeCase{"TwoFlags", QStringLiteral("🇮🇳🇫🇷"), QStringLiteral("🇮🇳")},
                      GraphemeCase{"Keycap", QStringLiteral("n1️⃣"), QStringLiteral("n")},
                      GraphemeCase{"SkinTone", QStringLiteral("👋🏽"), QString()},
                      GraphemeCase{"CombiningMark", QStringLiteral("cafe\u0301"), QStringLiteral("caf")},
                      GraphemeCase{"PresentationSelector", QStringLiteral("I ❤️"), QStringLiteral("I ")}),
    [](const ::testing::TestParamInfo<GraphemeCase>& info) { return std::string(info.param.name); });

namespace {

struct Look {
  int width;
  bool dark;
};

// The fixture already derives from Test, so just the parameter interface is added. TestWithParam
// would bring in a second Test base.
class EmojiPanelScreenshots : public EmojiPanelTest, public ::testing::WithParamInterface<Look> {};

}  // namespace

TEST_P(EmojiPanelScreenshots, TheSystemsEmojis) {
  // Set before the panel is built, so that it is created in the theme of this look. SetUp() has
  // already applied the light one.
  RootAppearance::instance().apply(GetParam().dark, 1.0);
  const auto layout = platform::EmojiPanelLayout::forWindowWidth(GetParam().width);
  EmojiPickerPanel panel(layout, EmojiCatalog::system());
  panel.resize(GetParam().width, platform::EmojiPanelLayout::heightForWindowWidth(GetParam().width));
  panel.show();
  // Width and theme go into the file name, as in "375_dark", so that the looks don't overwrite
  // each other's pictures.
  const QString look = QStringLiteral("%1_%2").arg(GetParam().width).arg(GetParam().dark ? "dark" : "light");
  EXPECT_TRUE(isAPicture(saveScreenshot(&panel, QStringLiteral("emoji_panel_recents_") + look)));
  panel.showTab(2);
  EXPECT_TRUE(isAPicture(saveScreenshot(&panel, QStringLiteral("emoji_panel_people_") + look)));
  panel.openSearch();
  panel.searchField()->setText(QStringLiteral("cat"));
  // Without this check, a search that finds nothing would still give a valid picture.
  EXPECT_FALSE(panel.shownEmojis().isEmpty());
  EXPECT_TRUE(isAPicture(saveScreenshot(&panel, QStringLiteral("emoji_panel_search_") + look)));
}

// Two widths on each side of the 768 limit, each in both themes.
INSTANTIATE_TEST_SUITE_P(Looks, EmojiPanelScreenshots,
                         ::testing::Values(Look{375, false}, Look{375, true}, Look{768, false}, Look{768, true},
                                           Look{1024, false}, Look{1024, true}, Look{1600, false}, Look{1600, true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                           return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
                         });
