// Controls known only by a hint are named by it, and buttons that take the
// focus from the keyboard only are on Tab's path but never focused otherwise.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "look/root_appearance.h"
#include "widgets/keyboard_focus.h"

namespace {

QString accessibleNameOf(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace

TEST(ControlNames, AnIconButtonIsNamedByItsTipAndFollowsItAFieldByItsPlaceholder) {
  RootAppearance::instance().apply(false, 1.0);
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  auto* back = new QToolButton;
  back->setToolTip(QStringLiteral("Back"));
  auto* named = new QToolButton;
  named->setToolTip(QStringLiteral("Send"));
  named->setAccessibleName(QStringLiteral("Send the message"));
  auto* field = new QLineEdit;
  field->setPlaceholderText(QStringLiteral("Search chats"));
  for (QWidget* widget : {static_cast<QWidget*>(back), static_cast<QWidget*>(named), static_cast<QWidget*>(field)})
    row->addWidget(widget);
  window.show();
  EXPECT_EQ(accessibleNameOf(back), QStringLiteral("Back"));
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
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  field->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(field->hasFocus());
  QTest::keyClick(field, Qt::Key_Tab);
  EXPECT_TRUE(button->hasFocus()) << "Tab goes on to the button";
  field->setFocus(Qt::OtherFocusReason);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_FALSE(button->hasFocus()) << "a click does not focus it";
  button->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(button->hasFocus()) << "nor does a page change or an activation";
}
