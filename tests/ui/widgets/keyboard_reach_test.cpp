// Controls known only by a hint are named by it, buttons that take the focus
// from the keyboard only are on Tab's path but never focused otherwise, and
// each key that acts on the focused row or control means one thing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "look/root_appearance.h"
#include "widgets/keyboard_focus.h"

namespace {

// Asks the accessibility interface, as a screen reader would, instead of the widget's
// accessibleName property. A name derived from a tool tip or placeholder is therefore seen too.
QString accessibleNameOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// One key press and the answer expected from each of the four predicates. The flags are
// independent: Return both presses and enters, while Space only presses.
struct FocusedKeyCase {
  const char* name;
  int key;
  Qt::KeyboardModifiers modifiers;
  bool presses, enters, edits, deletes;
};

// The keypad modifier is ignored, so both Delete keys delete. Shift, Ctrl or Alt in the rows below
// turns a key that would act into one that does nothing, which leaves such combinations free for
// other uses.
const FocusedKeyCase kFocusedKeyCases[] = {
    {"Return", Qt::Key_Return, Qt::NoModifier, true, true, false, false},
    {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, true, true, false, false},
    {"Space", Qt::Key_Space, Qt::NoModifier, true, false, false, false},
    {"Select", Qt::Key_Select, Qt::NoModifier, true, false, false, false},
    {"F2", Qt::Key_F2, Qt::NoModifier, false, false, true, false},
    {"Delete", Qt::Key_Delete, Qt::NoModifier, false, false, false, true},
    {"the keypad's Delete", Qt::Key_Delete, Qt::KeypadModifier, false, false, false, true},
    {"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, false, false, false, false},
    {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false, false, false, false},
    {"Alt+F2", Qt::Key_F2, Qt::AltModifier, false, false, false, false},
    {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, false, false, false, false},
    {"a letter", Qt::Key_A, Qt::NoModifier, false, false, false, false},
};

}  // namespace

TEST(ControlNames, AnIconButtonIsNamedByItsTipAndFollowsItAFieldByItsPlaceholder) {
  RootAppearance::instance().apply(false, 1.0);
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* back = new QToolButton;
  back->setToolTip(QStringLiteral("Back"));
  auto* named = new QToolButton;
  named->setToolTip(QStringLiteral("Send"));
  // This button has both a tip and an explicit name, to show which one wins.
  named->setAccessibleName(QStringLiteral("Send the message"));
  auto* field = new QLineEdit;
  field->setPlaceholderText(QStringLiteral("Search chats"));
  // The layout gives each widget the window as its parent, so they are all freed with it.
  for (QWidget* widget : {static_cast<QWidget*>(back), static_cast<QWidget*>(named), static_cast<QWidget*>(field)})
    row->addWidget(widget);
  window.show();
  EXPECT_EQ(accessibleNameOf(back), QStringLiteral("Back"));
  // Changing the tip afterwards catches a name that was copied once and then kept.
  back->setToolTip(QStringLiteral("Close"));
  EXPECT_EQ(accessibleNameOf(back), QStringLiteral("Close")) << "the name follows the tip it came from";
  EXPECT_EQ(accessibleNameOf(named), QStringLiteral("Send the message")) << "a name of its own stays";
  EXPECT_EQ(accessibleNameOf(field), QStringLiteral("Search chats"));
}

TEST(KeyboardFocus, TabReachesTheButtonButNothingElseFocusesIt) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* field = new QLineEdit;
  auto* button = new QToolButton;
  row->addWidget(field);
  row->addWidget(button);
  focusFromKeyboardOnly(button);
  window.show();
  QApplication::setActiveWindow(&window);
  // A widget has the focus only while its window is active, so the checks below would mean nothing
  // before this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Starting from the field makes the button the next stop for Tab.
  field->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(field->hasFocus());
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_TRUE(button->hasFocus()) << "Tab goes on to the button";
  // Takes the focus off the button again. Otherwise the check after the click would see the focus
  // that Tab left there.
  field->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(button->hasFocus()) << "a click does not focus it";
  // Asks for the focus from code with a reason that is not a keyboard one. The button must refuse
  // it, although it accepted Tab's.
  button->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(button->hasFocus()) << "nor does a page change or an activation";
}

TEST(KeyboardFocus, EachKeyOnTheFocusedControlMeansOneThing) {
  for (const FocusedKeyCase& test : kFocusedKeyCases) {
    // The event is built directly and sent to no widget, so the predicates are judged on key and
    // modifiers alone. For Shift+Return all four must answer false.
    const QKeyEvent key(QEvent::KeyPress, test.key, test.modifiers);
    EXPECT_EQ(pressesFocused(&key), test.presses) << test.name;
    EXPECT_EQ(entersFocused(&key), test.enters) << test.name;
    EXPECT_EQ(editsFocused(&key), test.edits) << test.name;
    EXPECT_EQ(deletesFocused(&key), test.deletes) << test.name;
  }
}
