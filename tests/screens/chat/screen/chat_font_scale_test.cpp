// The conversation's header and input bar at the user's font scale: the
// sizes given with the font scale follow it, also when it changes while
// the conversation is open; the title is cut with an ellipsis.
#include "chat_screen_fixture.h"

#include "chat/chat_app_bar_widget.h"
#include "chat/edit_message_dialog.h"
#include "widgets/circle_avatar.h"
#include "widgets/plain_label.h"

namespace {

class ChatFontScale : public ChatScreenTest, public ::testing::WithParamInterface<double> {};

TEST_P(ChatFontScale, TheHeaderAndTheInputBarFollowIt) {
  const double scale = GetParam();
  seed(2);
  navigator->resize(700, 900);  // a narrow window: the avatar follows the scale too
  ChatDetailScreen* screen = openLoaded();
  // Changed while the conversation is open, as the settings page does.
  RootAppearance::instance().apply(false, scale);
  QCoreApplication::processEvents();
  const auto pixels = [](double size) { return qRound(size); };
  ChatAppBarWidget* bar = screen->view()->appBar();
  EXPECT_EQ(bar->height(), std::max(56, int(56 * scale)));
  EXPECT_EQ(bar->title()->font().pixelSize(), pixels(16 * scale));
  EXPECT_EQ(bar->subtitle()->font().pixelSize(), pixels(11.7 * scale));
  EXPECT_EQ(bar->findChild<CircleAvatar*>()->width(), 2 * int(16 * scale));
  ChatInputWidget* input = screen->view()->input();
  EXPECT_EQ(input->field()->font().pixelSize(), pixels(15 * scale));
  RootAppearance::instance().apply(false, 1.0);
}

// The bars' icons are drawn as every icon is: their size × the window's width
// factor × the font scale, so they stay in step with the texts beside them.
TEST_P(ChatFontScale, TheBarsIconsGrowWithTheWindowAndTheFontScale) {
  const double scale = GetParam();
  const QList<qint64> ids = seed(2);
  ChatDetailScreen* screen = openLoaded();
  RootAppearance::instance().apply(false, scale);
  ChatAppBarWidget* bar = screen->view()->appBar();
  ChatInputWidget* input = screen->view()->input();
  for (const auto& [width, factor] : {std::pair{700, 1.05}, std::pair{1280, 1.25}, std::pair{500, 1.0}}) {
    SCOPED_TRACE(width);
    navigator->resize(width, 900);
    QCoreApplication::processEvents();
    const auto edge = [factor = factor, scale](double size) {
      const int side = wholePixelSize(size * factor * scale);
      return QSize(side, side);
    };
    EXPECT_EQ(bar->leadingButton()->iconSize(), edge(24));
    EXPECT_EQ(bar->menuButton()->iconSize(), edge(24));
    EXPECT_EQ(input->emojiButton()->iconSize(), edge(24));
    EXPECT_EQ(input->attachButton()->iconSize(), edge(24));
    EXPECT_EQ(input->sendButton()->iconSize(), edge(26));
    EXPECT_LE(bar->leadingButton()->height(), bar->height()) << "the bar still holds its buttons";
  }
  screen->toggleMessageSelection(ids[0]);
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->copyButton()->iconSize(), QSize(wholePixelSize(24 * scale), wholePixelSize(24 * scale)));
  RootAppearance::instance().apply(false, 1.0);
}

// The edit dialog's texts grow with the font scale as its buttons do; a wide
// window keeps its own sizes fixed.
TEST_P(ChatFontScale, TheEditDialogsTextsFollowIt) {
  const double scale = GetParam();
  const QList<qint64> ids = seed(2);  // the user's message second
  navigator->resize(1000, 800);
  ChatDetailScreen* screen = openLoaded();
  RootAppearance::instance().apply(false, scale);
  screen->startEditingMessage(ids[1]);
  EditMessageDialog* dialog = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (dialog = navigator->findChild<EditMessageDialog*>()) != nullptr; }));
  const auto sizeOf = [dialog](const QString& text) {
    for (QLabel* label : dialog->findChildren<QLabel*>())
      if (label->text() == text) return label->font().pixelSize();
    return -1;
  };
  EXPECT_EQ(sizeOf(QStringLiteral("Edit Message")), qRound(18 * scale));
  EXPECT_EQ(sizeOf(QStringLiteral("Update your message below")), qRound(14 * scale));
  EXPECT_EQ(sizeOf(QStringLiteral("Message")), qRound(12 * scale));
  EXPECT_EQ(dialog->field()->font().pixelSize(), qRound(15 * scale));
  QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
  RootAppearance::instance().apply(false, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Scales, ChatFontScale, ::testing::Values(0.8, 1.0, 1.5), [](const auto& info) {
  return QStringLiteral("x%1").arg(int(info.param * 10)).toStdString();
});

TEST_F(ChatScreenTest, ALongTitleIsCutWithAnEllipsis) {
  const QString title = QStringLiteral("The Release Crew of the Spring Festival and Everyone Who Helps Them");
  ChatDetailScreen* screen = open(false, conversation_setup::oneToOneChat(partner, title));
  navigator->resize(375, 812);
  finishLoad(screen);
  QLabel* shown = screen->view()->appBar()->title();
  EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
  EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->contentsRect().width());
  EXPECT_EQ(shown->toolTip(), plainToolTip(title));
  navigator->resize(1600, 900);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown->text(), title);
}

}  // namespace
