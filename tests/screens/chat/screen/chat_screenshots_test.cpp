// Pictures of the conversation at every width class in both themes: the
// list, selection mode, the edit and reply bars, and the emoji panel. A
// picture generator (scripts/screenshots.sh), not part of the suite; the
// app bar's colour, which the pictures hold as well, is checked in the suite
// at two widths (ChatBarColour).
#include "chat_screen_fixture.h"

#include <QNetworkReply>

#include "chat/chat_app_bar_widget.h"
#include "config/app_config.h"
#include "demo_files.h"
#include "lists/message_bubble_delegate.h"
#include "look/app_theme.h"
#include "support/http.h"
#include "support/screenshot.h"

namespace {

// Runs a loaded conversation in a series of looks, a look being a window size and a theme, and
// examines the rendered window. ChatInALook does the setup the two suites share: theme, then size,
// then twelve seeded messages and the opened screen. ChatGallery brings the screen into a state
// and calls save(), which writes a picture and samples one pixel of the app bar; ChatBarColour
// samples the same pixel from a grab in memory. Both compare it with barColour(), which depends on
// the theme alone. The appearance is a singleton, so TearDown has to put it back.
struct Look {
  int width;
  int height;
  bool dark;
};

// The conversation in a look, with a dozen messages loaded.
class ChatInALook : public ChatScreenTest, public ::testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    ChatScreenTest::SetUp();
    // Theme and size come before openLoaded(), so the screen is built and laid out in the look
    // under test instead of being switched to it afterwards.
    RootAppearance::instance().apply(GetParam().dark, 1.0);
    navigator->resize(GetParam().width, GetParam().height);
    ids = seed(12, QStringLiteral("Message %1: shall we meet at the station at nine?"));
    screen = openLoaded();
    // Drops notices that opening the screen may have left, so that a test sees those of its own
    // actions.
    notices.clear();
  }
  void TearDown() override {
    ChatScreenTest::TearDown();
    // Without this reset to light at scale 1.0 a dark look would carry over into the next test of
    // the process.
    RootAppearance::instance().apply(false, 1.0);
  }
  // The app bar spans the top in the theme's bar colour.
  QColor barColour() const { return GetParam().dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white); }
  // Two pixels below the top edge and half way across: a width of 375 gives x = 187 by integer
  // division. The point has to hit plain bar background, because the colour found there is
  // compared exactly.
  QPoint topMiddle() const { return {GetParam().width / 2, 2}; }

  QList<qint64> ids;
  ChatDetailScreen* screen = nullptr;
};

class ChatGallery : public ChatInALook {
 protected:
  // Over a dialog the barrier dims the bar.
  void save(const char* state, bool overDialog = false) {
    // Lets pending layout and paint events run, so the state set just before the call is in the
    // picture.
    QCoreApplication::processEvents();
    // State, width and theme make the name, as in chat_normal_375_dark. The height is not part of
    // it, so two looks that differ in height alone would write to one name.
    const QString name = QStringLiteral("chat_%1_%2_%3")
                             .arg(QString::fromLatin1(state))
                             .arg(GetParam().width)
                             .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"));
    const std::optional<Screenshot> shot = saveScreenshot(navigator, name);
    // Stops before shot is dereferenced below. A fatal assertion in a helper returns from the
    // helper, so the calling test goes on after it.
    ASSERT_TRUE(isAPicture(shot)) << state;
    // The bare bar must match exactly, while under a dialog it is enough that the colour differs:
    // how strongly the barrier dims is left open.
    if (overDialog)
      EXPECT_NE(shot->colourAt(topMiddle()), barColour()) << state;
    else
      EXPECT_EQ(shot->colourAt(topMiddle()), barColour()) << state;
  }
};

// The app bar's colour, and the barrier of a dialog dimming it, in the suite.
class ChatBarColour : public ChatInALook {
 protected:
  // Grabs the navigator and not the screen, so that a dialog lying over the conversation is in the
  // image together with its barrier.
  QColor shownAtTheTop() {
    QCoreApplication::processEvents();
    return navigator->grab().toImage().pixelColor(topMiddle());
  }
};

// Gives the suffix of the test's name, such as 769_dark. GoogleTest wants these names unique and
// made of letters, digits and underscores, so two looks of one suite may not share both width and
// theme.
std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

TEST_P(ChatGallery, Conversation) { save("normal"); }

TEST_P(ChatGallery, SelectionMode) {
  // Two messages are held so that the picture shows the bar of a multiple selection, which lacks
  // the reply button a single message brings.
  longPress(screen, ids[9]);
  longPress(screen, ids[10]);
  EXPECT_FALSE(screen->findChild<ChatInputWidget*>()->isVisible());
  save("selection");
}

TEST_P(ChatGallery, EditBar) {
  // Index 11 is the newest of the twelve messages. Editing begins in a dialog and goes on in the
  // edit bar once the dialog is popped, so one flow yields two pictures.
  screen->startEditingMessage(ids[11]);
  ASSERT_TRUE(waitUntil([this] { return navigator->isDialogOnTop(); }));
  save("edit_dialog", true);
  navigator->pop();
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_TRUE(screen->findChild<ChatInputWidget*>()->editBar()->isVisible());
  save("edit_bar");
}

TEST_P(ChatGallery, ReplyBar) {
  screen->startReplying(ids[10]);
  typeText(screen, "Nine works");
  save("reply_bar");
}

TEST_P(ChatGallery, EmojiPanel) {
  QTest::mouseClick(screen->findChild<ChatInputWidget*>()->emojiButton(), Qt::LeftButton);
  EXPECT_TRUE(screen->showEmojiPicker());
  save("emoji_panel");
}

TEST_P(ChatGallery, PicturesOverTheWallpaper) {
  // The wallpaper comes from the fake backend: adding the file gives its path, and
  // backendAddress() turns that into a full address. The override outlives the screen, hence the
  // call that ends it on the test's last line.
  config::overrideWallpaperUrl(config::backendAddress(state().files.add(
      QStringLiteral("chat"), QStringLiteral("wall.png"), QStringLiteral("image/png"), fake::wallpaperPng())));
  // Puts an image message straight into the fake service's state and returns its id. The screen
  // learns of it at the refresh below. The file size is a fixed figure for display and not the
  // length of the generated picture.
  const auto picture = [this](const QString& path, bool mine, const QString& text) {
    fake::Message message;
    message.senderId = mine ? me : partner;
    message.receiverId = mine ? partner : me;
    message.type = QStringLiteral("IMAGE");
    message.text = text;
    message.fileName = QStringLiteral("hills.png");
    message.filePath = path;
    message.fileMimeType = QStringLiteral("image/png");
    message.fileSize = 184'320;
    message.sentMs = QDateTime::currentMSecsSinceEpoch() - 60'000;
    return state().messages.append(message).id;
  };
  const QString held = state().files.add(QStringLiteral("chat"), QStringLiteral("held.png"),
                                         QStringLiteral("image/png"), fake::photoPng(640, 400));
  // Ten minutes outlast the test, so this picture stays in its loading state while the other two
  // arrive. The fault is in place before the refresh, because the list may ask for the file as
  // soon as it knows the message.
  backend().injectFault(held, fake::Fault::delayed(std::chrono::minutes(10)));
  // A portrait and a landscape picture, each in its own shape, and one still coming.
  const qint64 portraitId = picture(state().files.add(QStringLiteral("chat"), QStringLiteral("tower.png"),
                                                      QStringLiteral("image/png"), fake::photoPng(400, 600)),
                                    true, QStringLiteral("The tower"));
  const qint64 shownId = picture(state().files.add(QStringLiteral("chat"), QStringLiteral("hills.png"),
                                                   QStringLiteral("image/png"), fake::photoPng(640, 400)),
                                 false, QStringLiteral("The view from the top"));
  picture(held, true, QString());
  screen->view()->appBar()->choose(QStringLiteral("refresh"));
  finishLoad(screen);
  // The cast is unchecked and relies on the list using a MessageBubbleDelegate as its item
  // delegate.
  auto* bubbles = static_cast<MessageBubbleDelegate*>(screen->view()->list()->itemDelegate());
  // Looks the row up by message id at every call, so a row that shifts during loading does no
  // harm.
  const auto shown = [&](qint64 id) {
    return bubbles->pictureState(screen->listModel()->index(screen->listModel()->rowOf(id))) ==
           MessageBubbleDelegate::PictureState::Shown;
  };
  // Waits for the two pictures that can arrive; adding the held one would run the wait into its
  // timeout.
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return shown(portraitId) && shown(shownId);
  }));
  // The pictures took their own heights while the list scrolled to the newest message: it is there.
  const QScrollBar* bar = screen->view()->list()->verticalScrollBar();
  ASSERT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); })) << bar->value() << " of " << bar->maximum();
  save("pictures");
  // Ends the request that is still held back, which would otherwise go on in the shared HTTP
  // client after the test. Comparing the path leaves other replies alone.
  for (QNetworkReply* reply : httpClient().findChildren<QNetworkReply*>())
    if (reply->url().path() == held) reply->abort();
  config::overrideWallpaperUrl(QString());
}

TEST_P(ChatBarColour, TheBarHasTheThemesColourAndDimsUnderADialog) {
  EXPECT_EQ(shownAtTheTop(), barColour());
  // The pixel is read before the dialog, under it and after it, and the last reading shows that
  // the dimming is taken away again. The dialog comes and goes asynchronously, so each change is
  // waited for before the next reading.
  screen->startEditingMessage(ids[11]);
  ASSERT_TRUE(waitUntil([this] { return navigator->isDialogOnTop(); }));
  EXPECT_NE(shownAtTheTop(), barColour());
  navigator->pop();
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  EXPECT_EQ(shownAtTheTop(), barColour());
}

// One narrow and one wide window in both themes: four looks keep the check cheap enough to run
// with the suite.
INSTANTIATE_TEST_SUITE_P(Looks, ChatBarColour,
                         ::testing::Values(Look{375, 812, false}, Look{375, 812, true}, Look{1600, 900, false},
                                           Look{1600, 900, true}),
                         lookName);

// Six sizes in both themes make twelve looks. The pairs 768 and 769, and 1024 and 1025, stand one
// pixel apart, so a width class that begins a pixel too early or too late shows in the pictures.
INSTANTIATE_TEST_SUITE_P(Looks, ChatGallery,
                         ::testing::Values(Look{375, 812, false}, Look{375, 812, true}, Look{768, 1024, false},
                                           Look{768, 1024, true}, Look{769, 1024, false}, Look{769, 1024, true},
                                           Look{1024, 768, false}, Look{1024, 768, true}, Look{1025, 768, false},
                                           Look{1025, 768, true}, Look{1600, 900, false}, Look{1600, 900, true}),
                         lookName);

}  // namespace
