// The chat list rows' passing looks: the hover fade and the press ripple.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/row_effects.h"
#include "look/root_appearance.h"
#include "support/manual_clock.h"
#include "support/screenshot.h"

using namespace std::chrono_literals;

namespace {

class ChatRowEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(false, 1.0);
    model.setChats({chatModel{.chatId = QStringLiteral("a"), .title = QStringLiteral("Ann")},
                    chatModel{.chatId = QStringLiteral("b"), .title = QStringLiteral("Bob")}});
    view.setChatModel(&model);
    view.resize(400, 300);
    view.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }
  QRect row(int index) const { return view.visualRect(model.index(index)); }
  QColor colourAt(const QPoint& point) { return view.viewport()->grab().toImage().pixelColor(point); }

  ManualClock clock;
  ChatListModel model;
  ChatListView view;
};

}  // namespace

TEST_F(ChatRowEffects, TheHoveredLookFadesInAndOutOverTwoHundredMilliseconds) {
  // The row's background alone, right of the time column's top.
  const QPoint probe(row(1).right() - 3, row(1).top() + 2);
  const QColor plain = colourAt(probe);
  ASSERT_EQ(plain, QColor(Qt::white));
  const QColor tinted(239, 249, 254);  // the accent at 8 % over white

  QTest::mouseMove(view.viewport(), row(1).center());
  EXPECT_EQ(view.effects().hovered(), QStringLiteral("USER/b"));
  EXPECT_EQ(colourAt(probe), plain) << "the fade has only begun";
  clock.advance(100ms);
  const QColor halfway = colourAt(probe);
  EXPECT_LT(halfway.red(), plain.red());
  EXPECT_GT(halfway.red(), tinted.red());
  clock.advance(100ms);
  const QColor hovered = colourAt(probe);
  EXPECT_NEAR(hovered.red(), tinted.red(), 1);
  EXPECT_NEAR(hovered.green(), tinted.green(), 1);

  QTest::mouseMove(view.viewport(), row(0).center());
  EXPECT_EQ(view.effects().hovered(), QStringLiteral("USER/a"));
  clock.advance(100ms);
  EXPECT_GT(colourAt(probe).red(), hovered.red());
  EXPECT_LT(colourAt(probe).red(), plain.red());
  clock.advance(100ms);
  EXPECT_EQ(colourAt(probe), plain);
  EXPECT_FALSE(view.effects().isMoving());
}

TEST_F(ChatRowEffects, APressRipplesFromWhereItLandsAndFadesAway) {
  const QPoint pressed(row(1).right() - 10, row(1).top() + 3);
  const QPoint farEnd(row(1).left() + 2, row(1).top() + 3);
  QTest::mouseMove(view.viewport(), pressed);
  clock.advance(300ms);  // the hover fade is over: only the ripple moves now
  ASSERT_EQ(colourAt(pressed), colourAt(farEnd));
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, pressed);
  clock.advance(100ms);
  const QColor atPress = colourAt(pressed);
  EXPECT_LT(atPress.red(), colourAt(farEnd).red()) << "the ripple covers where it started, not yet the farEnd end";
  ASSERT_TRUE(view.effects().ripple(QStringLiteral("USER/b")).has_value());
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, pressed);
  clock.advance(600ms);
  EXPECT_FALSE(view.effects().ripple(QStringLiteral("USER/b")).has_value());
  EXPECT_EQ(colourAt(pressed), colourAt(farEnd));
}

TEST_F(ChatRowEffects, PicturesOfAHoveredRowWithItsBadgeAndOfARipple) {
  for (const bool dark : {false, true}) {
    RootAppearance::instance().apply(dark, 1.0);
    model.setChats({chatModel{.chatId = QStringLiteral("a"), .title = QStringLiteral("Ann Lee")},
                    chatModel{.chatId = QStringLiteral("b"),
                              .title = QStringLiteral("Bob Stone"),
                              .lastMessage = QStringLiteral("See you at nine"),
                              .unreadCount = 4}});
    QTest::mouseMove(view.viewport(), row(1).center());
    clock.advance(300ms);
    const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
    EXPECT_TRUE(isAPicture(saveScreenshot(&view, QStringLiteral("chat_row_hovered_") + theme)));
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, row(0).center());
    clock.advance(120ms);
    EXPECT_TRUE(isAPicture(saveScreenshot(&view, QStringLiteral("chat_row_ripple_") + theme)));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, row(0).center());
    clock.advance(600ms);
    QTest::mouseMove(view.viewport(), QPoint(view.width() - 2, view.height() - 2));
    clock.advance(300ms);
  }
  RootAppearance::instance().apply(false, 1.0);
}
