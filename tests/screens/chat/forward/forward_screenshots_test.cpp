// Pictures of the forward page at the usual widths in both themes: the list
// with two chats chosen and a message typed, the empty page and the progress.
#include <QLineEdit>

#include "chat/forward/forward_chat_delegate.h"
#include "chat/forward/forward_chat_list_model.h"
#include "forward_fixture.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "support/screenshot.h"

namespace {

// One window size and theme; each test below runs once for each of these.
struct Look {
  int width;
  int height;
  bool dark;
};

class ForwardScreenshots : public ForwardTest, public ::testing::WithParamInterface<Look> {
 protected:
  // The base fixture goes first, as the navigator resized here comes from it.
  void SetUp() override {
    ForwardTest::SetUp();
    RootAppearance::instance().apply(GetParam().dark, 1.0);
    navigator->resize(GetParam().width, GetParam().height);
  }
  void TearDown() override {
    // The appearance is a single shared instance, so it is put back to light at scale 1.0;
    // otherwise a dark run would carry over into later tests.
    RootAppearance::instance().apply(false, 1.0);
    ForwardTest::TearDown();
  }
  // Returns without waiting for the chats, so that Loading can picture the page before they
  // arrive. The other tests wait themselves.
  ForwardToScreen* open() {
    auto* page = new ForwardToScreen(ChatKey{ChatType::USER, openChat});
    navigator->push(page);
    return page;
  }
  std::optional<Screenshot> save(const char* state) {
    // Moves the pointer to the top edge, away from the rows just tapped, so that no hover shows in
    // the picture.
    QTest::mouseMove(navigator, QPoint(navigator->width() / 2, 2));
    QCoreApplication::processEvents();
    // Gives names such as forward_chosen_375_dark. The height is left out, which is enough while
    // each width occurs once per theme.
    return saveScreenshot(navigator, QStringLiteral("forward_%1_%2_%3")
                                         .arg(QString::fromLatin1(state))
                                         .arg(GetParam().width)
                                         .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light")));
  }
};

std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

TEST_P(ForwardScreenshots, TwoChosenWithAMessage) {
  ForwardToScreen* page = open();
  ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
  tapChat(page, QStringLiteral("Weekend Trip"));
  tapChat(page, QStringLiteral("Priya Nair"));
  page->messageField()->setText(QStringLiteral("Have a look at these"));
  // Row 1's picture arrives separately from the list, so the screenshot waits for it too.
  ASSERT_TRUE(waitUntil(
      [page] { return !page->chats()->index(1).data(ForwardChatListModel::PictureRole).value<QImage>().isNull(); }));
  // The check marks finish their change.
  ASSERT_TRUE(waitUntil([page] {
    return page->chats()->index(0).data(ForwardChatListModel::CheckProgressRole).toDouble() == 1.0 &&
           page->chats()->index(2).data(ForwardChatListModel::CheckProgressRole).toDouble() == 1.0;
  }));
  const std::optional<Screenshot> shot = save("chosen");
  ASSERT_TRUE(isAPicture(shot));
  // A chosen row lies on light blue over the page; an unchosen one on the page itself.
  const QColor page_ = AppTheme::backgroundColor(GetParam().dark);
  const QListView* list = page->chatList();
  // Reads the colour 2 pixels below the row's top edge, at its horizontal middle. The row's
  // rectangle is in viewport coordinates and the picture is of the navigator, hence the mapping.
  const auto at = [&](int row) {
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    return shot->colourAt(list->viewport()->mapTo(navigator, QPoint(rect.center().x(), rect.top() + 2)));
  };
  EXPECT_NE(at(0), page_);
  EXPECT_EQ(at(1), page_);
  EXPECT_NE(at(2), page_);
  // The check mark of a chosen row is filled blue.
  const QRect chosen = list->visualRect(list->model()->index(0, 0));
  const QRectF check = page->chatDelegate()->checkRect(chosen);
  // Sits at 30 percent of the mark's height and not at its centre: in a mark 20 pixels high, 6
  // below the top.
  const QPointF inside(check.center().x(), check.top() + check.height() * 0.3);
  EXPECT_EQ(shot->colourAt(list->viewport()->mapTo(navigator, inside.toPoint())), AppTheme::blue());
  EXPECT_EQ(page->look(), ForwardLook::of(navigator->size()));
}

TEST_P(ForwardScreenshots, NoChats) {
  // Injected before the page opens, so that its request for the chats meets the fault. The failed
  // load still has to end and leave an empty page.
  backend().injectFault(QStringLiteral("/api/home/chats"), fake::Fault::answer(500));
  ForwardToScreen* page = open();
  ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
  const std::optional<Screenshot> shot = save("empty");
  ASSERT_TRUE(isAPicture(shot));
  // A point 2 pixels in from the bottom left corner, where the empty page shows its plain
  // background.
  EXPECT_EQ(shot->colourAt({2, navigator->height() - 2}), AppTheme::backgroundColor(GetParam().dark));
}

TEST_P(ForwardScreenshots, Loading) {
  // Holds the answer back for 400 ms, so the picture is taken while the load is still under way.
  backend().injectFault(QStringLiteral("/api/home/chats"), fake::Fault::delayed(std::chrono::milliseconds(400)));
  ForwardToScreen* page = open();
  const std::optional<Screenshot> shot = save("loading");
  ASSERT_TRUE(isAPicture(shot));
  // Lets the delayed answer arrive before the fixture is torn down.
  ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
}

// The widths 768 and 769, and 1024 and 1025, are one pixel apart, so a layout that changes between
// them is pictured on both sides.
INSTANTIATE_TEST_SUITE_P(Widths, ForwardScreenshots,
                         ::testing::Values(Look{375, 812, false}, Look{375, 812, true}, Look{768, 900, false},
                                           Look{768, 900, true}, Look{769, 900, false}, Look{769, 900, true},
                                           Look{1024, 768, false}, Look{1024, 768, true}, Look{1025, 768, false},
                                           Look{1025, 768, true}, Look{1600, 900, false}, Look{1600, 900, true}),
                         lookName);

}  // namespace
