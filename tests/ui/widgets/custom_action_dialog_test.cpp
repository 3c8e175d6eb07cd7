/*
 * Drives the confirmation dialog through a real navigator in a shown window, with simulated mouse
 * clicks on its buttons. The fixture puts one home page under the dialog, and the tests then look
 * at whether the dialog is still shown, how often its action ran and what the awaited task
 * returned. The last two tests measure the title and the dialog's width instead. The navigator is
 * placed by hand, so a test that resizes the window must resize the navigator too.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "navigation/navigator.h"
#include "shown_window.h"
#include "support/await.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/eliding_label.h"

namespace {

class CustomActionDialogTest : public ShownWindowTest<> {
 protected:
  void SetUp() override {
    ShownWindowTest::SetUp();
    navigator = new Navigator(&window);
    navigator->setGeometry(window.rect());
    navigator->push(new QWidget, QStringLiteral("/home"));
    navigator->show();
  }

  // The action dismisses the dialog it is handed and then counts, so closing is the callback's
  // work. The counter is held by pointer and must outlive the dialog.
  CustomActionDialog* deleteDialog(int* confirmations) {
    return new CustomActionDialog(QStringLiteral("Delete all messages"),
                                  QStringLiteral("This removes every message of this chat."), QStringLiteral("Delete"),
                                  [confirmations](CustomActionDialog* dialog) {
                                    dialog->dismiss();
                                    ++*confirmations;
                                  });
  }

  Navigator* navigator = nullptr;
};

}  // namespace

TEST_F(CustomActionDialogTest, CancelClosesTheDialogAndDoesNothingElse) {
  int confirmations = 0;
  CustomActionDialog* dialog = deleteDialog(&confirmations);
  QCoro::Task<QVariant> closed = navigator->showDialog(dialog, {});
  ASSERT_TRUE(navigator->isShown(dialog));
  EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("Delete"));

  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  EXPECT_FALSE(navigator->isShown(dialog));
  EXPECT_EQ(confirmations, 0);
  // Cancelling completes the task with an invalid QVariant, which is how a caller tells that
  // nothing was chosen.
  EXPECT_FALSE(awaitTask(std::move(closed)).isValid());
  EXPECT_EQ(navigator->depth(), 1);
}

TEST_F(CustomActionDialogTest, ConfirmRunsTheActionWhichClosesTheDialog) {
  int confirmations = 0;
  CustomActionDialog* dialog = deleteDialog(&confirmations);
  QCoro::Task<QVariant> closed = navigator->showDialog(dialog, {});
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  EXPECT_EQ(confirmations, 1);
  EXPECT_FALSE(navigator->isDialogOnTop());
  awaitTask(std::move(closed));
}

TEST_F(CustomActionDialogTest, ConfirmingDoesNotCloseTheDialogByItself) {
  int confirmations = 0;
  auto* dialog = new CustomActionDialog(QStringLiteral("Title"), QStringLiteral("Message"), QStringLiteral("OK"),
                                        [&](CustomActionDialog*) { ++confirmations; });
  navigator->openDialog(dialog, {});
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  // The second click only counts if the first one left the dialog open and its button enabled.
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  EXPECT_EQ(confirmations, 2);
  EXPECT_TRUE(navigator->isShown(dialog));
}

TEST_F(CustomActionDialogTest, SizesFollowTheWindowWidthWithinTheirBounds) {
  // The cases agree with width / 375 held between 0.85 and 1.3: 450 gives 1.2, 300 would give 0.8
  // and is raised to 0.85, and 600 would give 1.6 and is cut to 1.3.
  const struct {
    int width;
    double scale;
  } cases[] = {{300, 0.85}, {375, 1.0}, {450, 1.2}, {600, 1.3}, {1280, 1.3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CustomActionDialog::sizeScale(c.width), c.scale) << c.width;

  int confirmations = 0;
  CustomActionDialog* dialog = deleteDialog(&confirmations);
  navigator->openDialog(dialog, {});
  auto* title = dialog->findChild<ElidingLabel*>();
  ASSERT_NE(title, nullptr);
  // 18 × 1.3 is 23.4, rounded to 23 pixels. At width 300 below, 18 × 0.85 is 15.3, which gives 15.
  EXPECT_EQ(title->font().pixelSize(), qRound(18 * 1.3));
  window.resize(300, 600);
  navigator->resize(window.size());
  EXPECT_EQ(title->font().pixelSize(), qRound(18 * 0.85));
  EXPECT_LE(dialog->width(), 300);

  RootAppearance::instance().apply(false, 1.5);  // the font scale multiplies on top
  // Rounding comes once, after both factors: 18 × 0.85 × 1.5 is 22.95, so 23. Rounding to 15 first
  // would give 22.5 before the font scale is rounded.
  EXPECT_EQ(title->font().pixelSize(), qRound(18 * 0.85 * 1.5));
  // The appearance is a shared instance, so the scale is put back for the tests that follow.
  RootAppearance::instance().apply(false, 1.0);
}

TEST_F(CustomActionDialogTest, ALongTitleStaysOnOneLineWithAnEllipsis) {
  auto* dialog =
      new CustomActionDialog(QString(120, QLatin1Char('W')), QStringLiteral("Message"), QStringLiteral("OK"), {});
  navigator->openDialog(dialog, {});
  auto* title = dialog->findChild<ElidingLabel*>();
  EXPECT_TRUE(title->text().endsWith(QChar(0x2026)));
  EXPECT_LE(dialog->width(), 560);
}
