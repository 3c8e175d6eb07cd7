// The selectable wrapping text takes the colour it is given, every time it is
// given one, as a label does.
#include <gtest/gtest.h>

#include "look/app_text_styles.h"
#include "shown_window.h"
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
