// Profiles, the user search, signed-in devices, the device record, and saved
// accounts of priya applications.
#include <QJsonArray>
#include <QUrlQuery>

#include "answer_shapes.h"
#include "demo_files.h"
#include "wire_test.h"

namespace {
// Each case starts signed in as `me`. A case that needs another caller, or none, changes that
// itself.
class Accounts : public WireTest {
 protected:
  void SetUp() override {
    WireTest::SetUp();
    signIn(me);
  }
};

// The caller's own profile and another person's come from different addresses but must have the
// same members. An id nobody has is answered with 404, not with an empty profile.
TEST_F(Accounts, ProfilesCarryTheMembersTheProfileRecordsRead) {
  const WireReply own = https().get(QStringLiteral("/api/user/getprofile"));
  EXPECT_TRUE(own.json().value("success").toBool());
  EXPECT_TRUE(hasShape(own.data().toObject(), kProfileShape));
  EXPECT_EQ(own.data().toObject().value("mobileNo").toString(), QStringLiteral("9876500001"));

  const WireReply theirs = https().get(QStringLiteral("/api/user/info/") + priya);
  EXPECT_TRUE(hasShape(theirs.data().toObject(), kProfileShape));
  EXPECT_EQ(theirs.data().toObject().value("firstName").toString(), QStringLiteral("Priya"));
  EXPECT_EQ(https().get(QStringLiteral("/api/user/info/999")).status, 404);
}

// Sends a whole profile and then checks it both over the wire and in the backend's state.
TEST_F(Accounts, ProfileUpdatesOnlyTheOwnProfile) {
  QJsonObject body{{"UserId", me},
                   {"FirstName", "Asha"},
                   {"LastName", "Rao-Iyer"},
                   {"BirthDate", "1990-02-03"},
                   {"About", "Hi"},
                   {"CompanyName", "Tavelo"},
                   {"Designation", "Lead"},
                   {"Email", "asha@example.com"},
                   {"MobileNo", "9876500009"}};
  const WireReply updated = https().post(QStringLiteral("/api/user/updateprofile"), body);
  EXPECT_TRUE(updated.json().value("success").toBool());
  const QJsonObject profile = https().get(QStringLiteral("/api/user/getprofile")).data().toObject();
  EXPECT_EQ(profile.value("lastName").toString(), QStringLiteral("Rao-Iyer"));
  EXPECT_EQ(profile.value("birthDate").toString(), QStringLiteral("1990-02-03"));
  // The lookup by number must follow the change: the new number finds `me`, and the old one finds
  // nobody.
  EXPECT_EQ(state().users.findByMobile(QStringLiteral("9876500009"))->id, me);
  EXPECT_EQ(state().users.findByMobile(QStringLiteral("9876500001")), nullptr);

  // This number belongs to priya, so the update is refused. The default of true makes an answer
  // without a "success" member fail the check instead of passing as a refusal.
  body["MobileNo"] = "9876500002";
  EXPECT_FALSE(https().post(QStringLiteral("/api/user/updateprofile"), body).json().value("success").toBool(true));
  // Naming another user's id is refused by status, whatever the rest of the body holds.
  body["UserId"] = priya;
  EXPECT_EQ(https().post(QStringLiteral("/api/user/updateprofile"), body).status, 403);
}

// The added Priyanka Das shares her first letters with priya, which lets the queries tell a match
// on the full name from a match on its beginning.
TEST_F(Accounts, SearchFindsByNameOrNumberWithoutTheSearcher) {
  addUser(QStringLiteral("Priyanka"), QStringLiteral("Das"), QStringLiteral("9876500003"));
  // The plus stands for a space, so the query is "Priya P". It runs across first and last name and
  // leaves out Priyanka.
  const WireReply byName = https().get(QStringLiteral("/api/user/search-advanced?query=Priya+P&limit=20"));
  ASSERT_TRUE(allHaveShape(byName.data(), kSearchHitShape));
  EXPECT_EQ(byName.data().toArray().size(), 1);
  EXPECT_EQ(byName.data().toArray()[0].toObject().value("userId").toString(), priya);

  // Both people match "priya" whatever the case of the letters, so the limit alone accounts for
  // one hit here and two on the next line.
  EXPECT_EQ(https().get(QStringLiteral("/api/user/search-advanced?query=priya&limit=1")).data().toArray().size(), 1);
  EXPECT_EQ(https().get(QStringLiteral("/api/user/search-advanced?query=priya&limit=20")).data().toArray().size(), 2);
  // The searcher's own name finds nothing, since the caller is left out of the hits.
  EXPECT_EQ(https().get(QStringLiteral("/api/user/search-advanced?query=Asha&limit=20")).data().toArray().size(), 0);
  // A bare plus in a query can be read as a space, while %2B is a real plus. A number with its
  // calling code must find the person in both spellings.
  const WireReply byNumber = https().get(QStringLiteral("/api/user/search-advanced?query=+919876500002&limit=1"));
  EXPECT_EQ(byNumber.data().toArray()[0].toObject().value("userId").toString(), priya);
  EXPECT_EQ(
      https().get(QStringLiteral("/api/user/search-advanced?query=%2B919876500002&limit=1")).data().toArray().size(),
      1);
}

// Follows one picture from upload to download to profile, with the bytes sent as the measure at
// the end.
TEST_F(Accounts, ProfilePictureUploadAnswersFullAddressesAndUpdatesTheProfile) {
  const QByteArray bytes = fake::solidPng(4, 4, Qt::green);
  const WireReply upload = https().postForm(QStringLiteral("/api/user/upload-profile-image"), {},
                                            {{QStringLiteral("file"), QStringLiteral("me.png"), bytes}});
  ASSERT_TRUE(hasShape(upload.json(), kPictureShape));
  const QString url = upload.json().value("mainImageUrl").toString();
  EXPECT_TRUE(url.startsWith(backend().httpBaseUrl() + QStringLiteral("/files/profile/")));
  // The answer holds a full address, so a separate client built with an empty string can fetch it
  // without the signed-in one.
  const WireReply picture = WireClient(QString()).get(url);
  EXPECT_EQ(picture.body, bytes);
  EXPECT_EQ(picture.contentType, QByteArrayLiteral("image/png"));
  const QJsonObject profile = https().get(QStringLiteral("/api/user/getprofile")).data().toObject();
  // The profile keeps only the path, and the base address has to be put in front. Its thumbnail is
  // the same file that the upload named as the main image.
  EXPECT_EQ(backend().httpBaseUrl() + profile.value("profileThumbnail").toString(), url);
}

// The sign-in from SetUp is the first session and the Pixel's is the second, so the list has two
// entries and the phone is at index 1.
TEST_F(Accounts, DevicesAreTheActiveSessionsAndLogoutEndsThem) {
  fake::DeviceInfo pixel;
  pixel.deviceId = QStringLiteral("p-1");
  pixel.deviceName = QStringLiteral("Pixel");
  const fake::IssuedTokens phone = state().signIn(me, pixel);
  const WireReply list = https().get(QStringLiteral("/api/device/list"));
  ASSERT_TRUE(allHaveShape(list.data(), kDeviceShape));
  EXPECT_EQ(list.data().toArray().size(), 2);
  const QJsonObject device = list.data().toArray()[1].toObject();
  EXPECT_EQ(device.value("sessionID").toString(), phone.sessionId);
  EXPECT_EQ(device.value("deviceName").toString(), QStringLiteral("Pixel"));

  const QJsonObject logout{
      {"sessionId", phone.sessionId}, {"deviceId", "p-1"},      {"fcmToken", ""},  {"ipAddress", "0.0.0.0"},
      {"deviceName", "Pixel"},        {"deviceType", "Mobile"}, {"isActive", true}};
  EXPECT_TRUE(https().post(QStringLiteral("/api/device/logout"), logout).json().value("success").toBool());
  // The same logout sent again finds no active session to end, so it must report failure.
  EXPECT_FALSE(https().post(QStringLiteral("/api/device/logout"), logout).json().value("success").toBool(true));
  EXPECT_EQ(https().get(QStringLiteral("/api/device/list")).data().toArray().size(), 1);

  // Logging out everywhere includes the calling session, so the token that was just accepted now
  // gets 401.
  EXPECT_TRUE(https().post(QStringLiteral("/api/device/logout-all")).json().value("success").toBool());
  EXPECT_EQ(https().get(QStringLiteral("/api/device/list")).status, 401);
}

// The token is cleared first, because this record has to be accepted from a device where nobody is
// signed in.
TEST_F(Accounts, DeviceRecordsAreTakenWithoutTokenAndKeptAsSent) {
  https().setToken({});
  // %7C%7C is the encoded form of "||", and the record must hold the decoded text. The sizes
  // arrive as text and are kept as numbers.
  const WireReply recorded = https().get(QStringLiteral(
      "/api/data/"
      "DeviceLoginLogout?RequestType=2&DeviceClientID=machine-1&DeviceType=Desktop%7C%7CTaveloChatDesktop"
      "&DeviceWidth=1280&DeviceHeight=720"));
  EXPECT_TRUE(recorded.json().value("success").toBool());
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  const fake::DeviceRecord& record = state().deviceRecords.front();
  EXPECT_EQ(record.requestType, 2);
  EXPECT_EQ(record.deviceClientId, QStringLiteral("machine-1"));
  EXPECT_EQ(record.deviceType, QStringLiteral("Desktop||TaveloChatDesktop"));
  EXPECT_EQ(record.width, 1280);
  EXPECT_EQ(record.height, 720);
}

// Takes one saved account through its whole life, using the id from the list for each later step.
TEST_F(Accounts, SavedAccountsAreAddedEditedSwitchedAndRemoved) {
  // The application goes straight into the state. The id handed back is what the saved account
  // refers to.
  const qint64 app = state()
                         .credentials
                         .addApplication({0, QStringLiteral("HR"), QStringLiteral("https://hr.example/login"),
                                          QStringLiteral("Web"), QStringLiteral("/files/logo/1-hr.png")})
                         .id;
  const WireReply apps = https().get(QStringLiteral("/api/account/getapplications"));
  ASSERT_TRUE(allHaveShape(apps.data(), kApplicationShape));
  // The logo was stored as a path, but the answer gives it with the base address in front.
  EXPECT_EQ(apps.data().toArray()[0].toObject().value("logoUrl").toString(),
            backend().httpBaseUrl() + QStringLiteral("/files/logo/1-hr.png"));

  // An id of 0 asks for a new account. The password contains a plus, a space, an ampersand, an
  // equals sign and a percent sign, each of which would be damaged by a mistake in query encoding.
  const QJsonObject added =
      https()
          .post(QStringLiteral("/api/account/save-account"),
                QJsonObject{
                    {"id", 0}, {"appId", app}, {"nickname", "Work"}, {"username", "asha r"}, {"password", "p+w &=%"}})
          .json();
  EXPECT_EQ(added.value("message").toString(), QStringLiteral("Account added successfully"));
  const WireReply saved = https().get(QStringLiteral("/api/account/getsavedaccounts"));
  ASSERT_TRUE(allHaveShape(saved.data(), kSavedAccountShape));
  const QJsonObject account = saved.data().toArray()[0].toObject();
  EXPECT_EQ(account.value("password"), QJsonValue(QStringLiteral("p+w &=%")));
  const qint64 id = account.value("id").toInteger();

  const QJsonObject switched = https().post(QStringLiteral("/api/account/switch-account/%1").arg(id)).data().toObject();
  const QUrl login(switched.value("fullLoginUrl").toString());
  EXPECT_EQ(login.toString(QUrl::RemoveQuery), QStringLiteral("https://hr.example/login"));
  // The query is taken still encoded so that the replacement touches only pluses that mean spaces.
  // A real plus is %2B at this point: "p%2Bw+%26%3D%25" becomes "p%2Bw %26%3D%25" and then decodes
  // to "p+w &=%".
  QString query = login.query(QUrl::FullyEncoded);
  query.replace(QLatin1Char('+'), QLatin1Char(' '));  // read as form data, as the client does
  const QUrlQuery form(query);
  EXPECT_EQ(form.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("asha r"));
  EXPECT_EQ(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("p+w &=%"));

  // The same address with an existing id edits that account, and the message tells the two
  // outcomes apart.
  const QJsonObject edited =
      https()
          .post(QStringLiteral("/api/account/save-account"),
                QJsonObject{{"id", id}, {"appId", app}, {"nickname", "Job"}, {"username", "asha"}, {"password", "new"}})
          .json();
  EXPECT_EQ(edited.value("message").toString(), QStringLiteral("Account updated successfully"));
  EXPECT_EQ(state().credentials.account(id)->nickname, QStringLiteral("Job"));

  // To priya this account does not exist: both calls get 404, not a refusal that would confirm the
  // id. The removal by `me` afterwards succeeds, which shows that her attempt left the account in
  // place.
  signIn(priya);
  EXPECT_EQ(https().post(QStringLiteral("/api/account/switch-account/%1").arg(id)).status, 404);
  EXPECT_EQ(https().post(QStringLiteral("/api/account/remove-account/%1").arg(id)).status, 404);
  signIn(me);
  EXPECT_TRUE(https().post(QStringLiteral("/api/account/remove-account/%1").arg(id)).json().value("success").toBool());
  EXPECT_TRUE(https().get(QStringLiteral("/api/account/getsavedaccounts")).data().toArray().isEmpty());
}
}  // namespace
