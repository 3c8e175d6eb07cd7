// The conversation's title block from the keyboard: Tab reaches the block and
// its avatar, and Enter or Space opens the chat's information or its picture
// as a click does; in selection mode they open nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "chat/chat_app_bar_widget.h"
#include "look/root_appearance.h"
#include "support/screenshot.h"
#include "widgets/circle_avatar.h"

namespace {

class ChatAppBarKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    bar = new ChatAppBarWidget(chatModel{.chatId = QStringLiteral("u-7"), .title = QStringLiteral("Priya Patel")},
                               ChatType::USER, &window);
    window.resize(420, 56);
    bar->resize(420, 56);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  // Tabs from the back button until `target` has the focus; whether it did.
  bool tabTo(QWidget* target) {
    bar->leadingButton()->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 6 && !target->hasFocus(); ++press)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return target->hasFocus();
  }

  QWidget window;
  ChatAppBarWidget* bar = nullptr;
};

TEST_F(ChatAppBarKeys, EnterAndSpaceOpenTheInformationAndThePicture) {
  QSignalSpy info(bar, &ChatAppBarWidget::infoTapped);
  QSignalSpy picture(bar, &ChatAppBarWidget::avatarTapped);
  EXPECT_EQ(bar->titleBlock()->accessibleName(), QStringLiteral("Priya Patel"));
  ASSERT_TRUE(tabTo(bar->titleBlock()));
  QTest::keyClick(bar->titleBlock(), Qt::Key_Return);
  QTest::keyClick(bar->titleBlock(), Qt::Key_Space);
  EXPECT_EQ(info.count(), 2);
  EXPECT_EQ(picture.count(), 0);
  ASSERT_TRUE(tabTo(bar->avatar()));
  QTest::keyClick(bar->avatar(), Qt::Key_Enter);
  EXPECT_EQ(picture.count(), 1);
  EXPECT_EQ(info.count(), 2) << "the avatar's key opens the picture alone";
}

TEST_F(ChatAppBarKeys, InSelectionModeTheKeysOpenNothing) {
  ASSERT_TRUE(tabTo(bar->titleBlock()));
  ChatAppBarWidget::Values selecting;
  selecting.isSelectionMode = true;
  selecting.selectedIds = {QStringLiteral("5")};
  bar->setValues(selecting);
  QSignalSpy info(bar, &ChatAppBarWidget::infoTapped);
  bar->titleBlock()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(bar->titleBlock(), Qt::Key_Return);
  EXPECT_EQ(info.count(), 0);
}

class ChatAppBarGallery : public ChatAppBarKeys {};

// The focus marks of the title block and of its avatar, light and dark.
TEST_F(ChatAppBarGallery, TheTitleBlockAndTheAvatarShowTheKeyboardsPlace) {
  for (const bool dark : {false, true}) {
    RootAppearance::instance().apply(dark, 1.0);
    QCoreApplication::processEvents();
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    ASSERT_TRUE(tabTo(bar->titleBlock()));
    EXPECT_TRUE(isAPicture(saveScreenshot(bar, QStringLiteral("chat_app_bar_title_focus_") + look)));
    ASSERT_TRUE(tabTo(bar->avatar()));
    EXPECT_TRUE(isAPicture(saveScreenshot(bar, QStringLiteral("chat_app_bar_avatar_focus_") + look)));
  }
  RootAppearance::instance().apply(false, 1.0);
}

}  // namespace
