// The round pictures of the chat list's rows, through the shared picture cache.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "config/app_config.h"
#include "demo_files.h"
#include "lists/chat_list_delegate.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "lists/common_group_list_view.h"
#include "lists/common_groups_list_model.h"
#include "lists/contact_list_model.h"
#include "lists/contact_list_view.h"
#include "lists/group_member_list_model.h"
#include "lists/group_member_list_view.h"
#include "lists/row_picture_cache.h"
#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "services/picture_cache.h"
#include "support/await.h"
#include "support/fake_backend_fixture.h"
#include "widgets/profile_picture_circle.h"

namespace {

// Gives the tests a fake backend: files are put up through state().files, and
// backend().requestsTo() lists the requests made for a path.
class RowPictures : public FakeBackendTest {};

}  // namespace

TEST_F(RowPictures, AnAvatarShowsItsPictureOnceItArrivesAndOneThatFailsShowsItsInitials) {
  // The appearance is one instance for the whole process, so each test sets the light look at
  // scale 1 before it compares colours.
  RootAppearance::instance().apply(false, 1.0);
  const QString red =
      config::backendAddress(state().files.add(QStringLiteral("avatars"), QStringLiteral("red.png"),
                                               QStringLiteral("image/png"), fake::solidPng(80, 60, Qt::red)));
  // Never added to the file store, so the request for it has no picture to bring back.
  const QString missing = config::backendAddress(QStringLiteral("/files/avatars/none.png"));
  ChatListModel model;
  model.setChats({chatModel{.chatId = QStringLiteral("a"), .title = QStringLiteral("Ann"), .image = red},
                  chatModel{.chatId = QStringLiteral("b"), .title = QStringLiteral("Bob"), .image = missing}});
  ChatListView view;
  view.setChatModel(&model);
  view.resize(400, 300);
  view.show();
  // The rectangle is in viewport coordinates, as visualRect() gives them, which is why the
  // viewport is grabbed below and not the whole view with its frame.
  const auto avatarCentre = [&](int row) {
    return view.chatDelegate()->avatarRect(view.visualRect(model.index(row))).center();
  };
  // Every call paints the rows afresh, so polling with it sees a picture that has arrived since
  // the last look.
  const auto colourAt = [&](QPoint point) { return view.viewport()->grab().toImage().pixelColor(point); };

  ASSERT_TRUE(waitUntil([&] { return colourAt(avatarCentre(0)) == QColor(Qt::red); }));
  // The failed one shows what a chat without a picture shows: its colour and initials.
  ASSERT_TRUE(waitUntil([&] {
    QCoreApplication::processEvents();
    return backend().requestsTo(QStringLiteral("/files/avatars/none.png")).size() == 1u;
  }));
  // A request that was made is not yet a failure that was handled; these turns of the event loop
  // let the reply get through to the view.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  // Sampled 12 pixels below the centre, to meet the disc's colour and not the white initial drawn
  // over its middle.
  EXPECT_EQ(colourAt(avatarCentre(1) + QPoint(0, 12)), AppTheme::getRandomColor(QStringLiteral("b")));
  const QImage shown = view.viewport()->grab().toImage();
  const QRect circle = view.chatDelegate()->avatarRect(view.visualRect(model.index(1)));
  // The outer 8 pixels on each side are left out, because the corners of the avatar's square lie
  // outside the disc and could add white of their own.
  int white = 0;
  for (int x = circle.left() + 8; x < circle.right() - 8; ++x)
    for (int y = circle.top() + 8; y < circle.bottom() - 8; ++y) white += shown.pixelColor(x, y) == Qt::white ? 1 : 0;
  EXPECT_GT(white, 10) << "the initial \"B\" is drawn";
  // Asks for the width the row is painted at, since circles are held per size. A null image means
  // that the failed picture left no circle behind.
  EXPECT_EQ(view.pictures()->circle(missing, view.chatDelegate()->avatarRect(view.visualRect(model.index(1))).width()),
            QImage());
}

TEST_F(RowPictures, AMemberWhosePictureFailsShowsTheInitialOnTheGroupPageAndInItsSearch) {
  RootAppearance::instance().apply(false, 1.0);
  // Given as a bare path, which is also the form the request log is asked in.
  const QString missing = QStringLiteral("/files/avatars/gone.png");
  GroupMemberListModel model;
  model.setMembers(
      {GroupMembersList{.userId = QStringLiteral("u1"), .userName = QStringLiteral("Bob"), .profileImage = missing}});
  for (const GroupMemberListView::Kind kind :
       {GroupMemberListView::Kind::GroupPage, GroupMemberListView::Kind::SearchPage}) {
    SCOPED_TRACE(int(kind));
    GroupMemberListView view(kind);
    view.setMemberModel(&model);
    view.resize(400, 300);
    view.show();
    // Guards the premise: with no picture address the initial would show without any load having
    // failed.
    ASSERT_FALSE(model.index(0).data(GroupMemberListModel::PictureRole).toString().isEmpty());
    // Painting a row is what makes it ask for its picture. The wait below only watches the request
    // log and paints nothing, so the painting has to come first.
    view.viewport()->grab();
    ASSERT_TRUE(waitUntil([&] {
      QCoreApplication::processEvents();
      return !backend().requestsTo(missing).empty();
    }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QImage shown = view.viewport()->grab().toImage();
    const QRect circle = view.avatarRect(0);
    int white = 0;
    for (int x = circle.left() + 8; x < circle.right() - 8; ++x)
      for (int y = circle.top() + 8; y < circle.bottom() - 8; ++y) white += shown.pixelColor(x, y) == Qt::white ? 1 : 0;
    EXPECT_GT(white, 10) << "the initial \"B\" is drawn";
  }
}

TEST_F(RowPictures, EachPictureIsDecodedOncePerSizeHoweverOftenItsRowsArePainted) {
  RootAppearance::instance().apply(false, 1.0);
  // Puts a picture of one plain colour in the store and returns the address the rows load it from.
  const auto served = [this](const QString& name, const QColor& colour) {
    return config::backendAddress(state().files.add(QStringLiteral("avatars"), name, QStringLiteral("image/png"),
                                                    fake::solidPng(64, 64, colour)));
  };
  const QString green = served(QStringLiteral("once-green.png"), Qt::green);
  const QString blue = served(QStringLiteral("once-blue.png"), Qt::blue);
  ChatListModel model;
  // Two chats share one picture.
  model.setChats({chatModel{.chatId = QStringLiteral("a"), .title = QStringLiteral("Ann"), .image = green},
                  chatModel{.chatId = QStringLiteral("b"), .title = QStringLiteral("Bob"), .image = green},
                  chatModel{.chatId = QStringLiteral("c"), .title = QStringLiteral("Cy"), .image = blue}});
  ChatListView view;
  view.setChatModel(&model);
  view.resize(400, 300);
  view.show();
  // The cache is shared by the whole process and may have decoded pictures for earlier tests, so
  // only the difference from here on is compared.
  const int before = PictureCache::instance().decodeCount();
  // All three rows are read from one grab, so they have to show their pictures in the same
  // painting.
  const auto shown = [&] {
    const QImage painted = view.viewport()->grab().toImage();
    const auto at = [&](int row) {
      return painted.pixelColor(view.chatDelegate()->avatarRect(view.visualRect(model.index(row))).center());
    };
    return at(0) == QColor(Qt::green) && at(1) == QColor(Qt::green) && at(2) == QColor(Qt::blue);
  };
  ASSERT_TRUE(waitUntil(shown));
  for (int i = 0; i < 10; ++i) view.viewport()->grab();
  // Three rows but two addresses give 2: the green picture is decoded once for both of its rows,
  // and the ten further paintings add nothing.
  EXPECT_EQ(PictureCache::instance().decodeCount() - before, 2);

  // The smaller avatars of a narrow window are another size: one more decode for each picture.
  view.setLook({.wide = false, .scale = 0.8});
  // The avatar rectangles are asked for anew on each try, so the sampled centres move with the
  // smaller avatars.
  ASSERT_TRUE(waitUntil(shown));
  for (int i = 0; i < 10; ++i) view.viewport()->grab();
  // The two decodes at the first size and two more at the smaller one make 4.
  EXPECT_EQ(PictureCache::instance().decodeCount() - before, 4);
}

TEST_F(RowPictures, ANewPictureAtAnUnchangedAddressShowsInTheRowsAndTheCircleOnceAllAreForgotten) {
  RootAppearance::instance().apply(false, 1.0);
  // The path is kept apart from the address: the store and the request log go by the path, the
  // widgets by the address.
  const QString path = state().files.add(QStringLiteral("group"), QStringLiteral("trek.png"),
                                         QStringLiteral("image/png"), fake::solidPng(64, 64, Qt::red));
  const QString address = config::backendAddress(path);
  ChatListModel model;
  model.setChats({chatModel{.chatId = QStringLiteral("g"), .title = QStringLiteral("Trek"), .image = address}});
  ChatListView view;
  view.setChatModel(&model);
  view.resize(400, 200);
  view.show();
  ProfilePictureCircle circle;
  circle.setRadius(20);
  circle.setPictureUrl(address);
  circle.show();
  const auto rowColour = [&] {
    const QPoint centre = view.chatDelegate()->avatarRect(view.visualRect(model.index(0))).center();
    return view.viewport()->grab().toImage().pixelColor(centre);
  };
  // With a radius of 20 the circle is 40 pixels across, so (20, 20) is its middle.
  const auto circleColour = [&] { return circle.grab().toImage().pixelColor(20, 20); };
  // Both have to show red before the swap; otherwise the blue could be the first picture they ever
  // loaded, and nothing would have been replaced.
  ASSERT_TRUE(waitUntil([&] { return rowColour() == QColor(Qt::red) && circleColour() == QColor(Qt::red); }));

  // The service keeps the address for the new picture.
  state().files.put(path, QStringLiteral("image/png"), fake::solidPng(64, 64, Qt::blue));
  // Counted before forgetAll(), so that a higher count at the end comes from loads made after the
  // pictures were forgotten.
  const size_t fetched = backend().requestsTo(path).size();
  PictureCache::instance().forgetAll();
  // Not from memory, not from the disk copy, not from the row's own circle.
  EXPECT_TRUE(waitUntil([&] { return rowColour() == QColor(Qt::blue) && circleColour() == QColor(Qt::blue); }));
  // One more request shows that the new picture was fetched from the backend and not taken from a
  // copy.
  EXPECT_GT(backend().requestsTo(path).size(), fetched);
}

namespace {

// White pixels inside the disc of colour `disc` that stands within `area` of
// `shown` (clear of the focus mark along the row's edge): the initial drawn
// over it (a picture that failed shows none).
int initialPixelsInDisc(const QImage& shown, const QRect& area, const QColor& disc) {
  // Starts null and grows by each pixel of exactly the disc's colour, so it ends as the box around
  // the disc. Blended pixels along a smoothed edge do not match and are passed by.
  QRect circle;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (shown.pixelColor(x, y) == disc) circle |= QRect(x, y, 1, 1);
  // A null box has width 0, so a disc that was not drawn at all also counts as having no initial,
  // and stray pixels of the same colour are not taken for a disc.
  if (circle.width() < 20) return 0;
  // Takes a fifth off each side, so a box of 50 pixels leaves the middle 30. A square fits inside
  // a circle once about 15 percent is cut from each side, so a fifth keeps the background in the
  // box's corners out of the count.
  const QRect inner =
      circle.adjusted(circle.width() / 5, circle.height() / 5, -circle.width() / 5, -circle.height() / 5);
  int white = 0;
  for (int x = inner.left(); x <= inner.right(); ++x)
    for (int y = inner.top(); y <= inner.bottom(); ++y) white += shown.pixelColor(x, y) == Qt::white ? 1 : 0;
  return white;
}

}  // namespace

TEST_F(RowPictures, AContactOrASharedGroupWhosePictureFailsShowsTheInitialAsTheChatListDoes) {
  RootAppearance::instance().apply(false, 1.0);
  const QString lostContact = QStringLiteral("/files/avatars/lost-contact.png");
  const QString lostGroup = QStringLiteral("/files/avatars/lost-group.png");
  ContactListModel contacts;
  contacts.setContacts({Contact{.chatId = QStringLiteral("u1"), .title = QStringLiteral("Bob"), .image = lostContact}});
  ContactListView contactView;
  contactView.setContactModel(&contacts);
  CommonGroupsListModel groups;
  groups.setGroups(
      {CommonGroups{.groupID = QStringLiteral("g1"), .groupName = QStringLiteral("Hikers"), .groupImage = lostGroup}});
  CommonGroupListView groupView;
  groupView.setGroupsModel(&groups);
  // Base class pointers let one loop drive both views. The expected disc differs: contacts fall
  // back to one fixed blue, a shared group to the colour drawn from its id.
  const struct {
    const char* rows;
    QAbstractItemView* view;
    QAbstractItemModel* model;
    QString picture;
    QColor disc;
  } cases[] = {
      {"contacts", &contactView, &contacts, lostContact, AppTheme::blue()},
      {"shared groups", &groupView, &groups, lostGroup, AppTheme::getRandomColor(QStringLiteral("g1"))},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.rows);
    row.view->resize(400, 300);
    row.view->show();
    // Painted once so that the row asks for its picture before the wait begins.
    row.view->viewport()->grab();
    ASSERT_TRUE(waitUntil([&] {
      QCoreApplication::processEvents();
      return !backend().requestsTo(row.picture).empty();
    }));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    const QRect first = row.view->visualRect(row.model->index(0, 0));
    // Searches the left half of the first row, 4 pixels clear of its other edges. The disc is
    // found by its colour, so the test needs no avatar rectangle from these views.
    EXPECT_GT(initialPixelsInDisc(row.view->viewport()->grab().toImage(), first.adjusted(4, 4, -first.width() / 2, -4),
                                  row.disc),
              10)
        << "the initial is drawn";
  }
}
