// The selectable wrapping text takes the colour it is given, every time it is
// given one, as a label does; its selection is copied with Ctrl+C and through
// the standard menu; no one changes its text, assistive tools included.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTest>

#include "look/app_text_styles.h"
#include "shown_window.h"
#include "support/popup_menu_entries.h"
#include "widgets/wrapping_text.h"

namespace {

class WrappingTextTest : public ShownWindowTest<> {};

}  // namespace

TEST_F(WrappingTextTest, TakesEachColourItIsGivenAfterItIsShown) {
  auto* text = new WrappingText(&window);
  text->setText(QStringLiteral("Hey there! I am using Tavelo Chat."));
  text->show();
  const auto give = [text](const QColor& colour) {
    AppTextStyles::apply(text, AppTextStyles::text(15, QFont::Medium, colour));
    EXPECT_EQ(text->palette().color(QPalette::Text), colour) << colour.name().toStdString();
  };
  for (const QColor colour : {QColor::fromRgba(0xFF757575), QColor(Qt::red), QColor::fromRgba(0xFF1E88E5)})
    give(colour);
  // A screen gives its colours again when the theme changes.
  RootAppearance::instance().apply(true, 1.0);
  give(QColor::fromRgba(0xFFBDBDBD));
}

TEST_F(WrappingTextTest, ACopyOfItsSelectionTakesCtrlCOrTheStandardMenu) {
  auto* text = new WrappingText(&window);
  text->setText(QStringLiteral("fcm-token:APA91bH-0123456789abcdef"));
  text->setGeometry(10, 10, 300, 60);
  text->show();
  QApplication::clipboard()->clear();
  // A click gives it the keyboard; Tab passes it by.
  QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(window.focusWidget(), text);
  EXPECT_FALSE(text->focusPolicy() & Qt::TabFocus);
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), text->text());

  // The menu a right-click opens: copy and select, nothing that edits.
  QStringList entries;
  readNextPopupMenu(entries);
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), text->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(text->viewport(), &click);
  QCoreApplication::processEvents();
  EXPECT_TRUE(entries.contains(QStringLiteral("Copy"))) << entries.join(u',').toStdString();
  EXPECT_TRUE(entries.contains(QStringLiteral("Select All"))) << entries.join(u',').toStdString();
  for (const char* editing : {"Cut", "Paste", "Delete", "Undo", "Redo"})
    EXPECT_FALSE(entries.contains(QString::fromLatin1(editing))) << editing;
}

TEST_F(WrappingTextTest, AssistiveToolsReadAndSelectItButCannotChangeIt) {
  auto* text = new WrappingText(&window);
  const QString shown = QStringLiteral("Universal Device ID 7f3e");
  text->setText(shown);
  text->setGeometry(10, 10, 300, 60);
  text->show();
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
  ASSERT_NE(accessible, nullptr);
  EXPECT_TRUE(accessible->state().readOnly);
  EXPECT_EQ(accessible->text(QAccessible::Name), shown);
  QAccessibleTextInterface* reading = accessible->textInterface();
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(reading->characterCount(), shown.size());
  EXPECT_EQ(reading->text(0, 9), QStringLiteral("Universal"));
  reading->setSelection(0, 10, 16);
  EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("Device"));

  // Whatever a tool asks, the text stays as it was.
  accessible->setText(QAccessible::Value, QStringLiteral("overwritten"));
  accessible->setText(QAccessible::Name, QStringLiteral("overwritten"));
  if (QAccessibleEditableTextInterface* editing = accessible->editableTextInterface()) {
    editing->replaceText(0, 9, QStringLiteral("Changed"));
    editing->insertText(0, QStringLiteral("more "));
    editing->deleteText(0, 3);
  }
  EXPECT_EQ(text->text(), shown);
  EXPECT_EQ(accessible->editableTextInterface(), nullptr);
}
