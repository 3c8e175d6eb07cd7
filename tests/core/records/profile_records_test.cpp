/*
 * Reads profile and search records from JSON text and compares their fields and written bytes with
 * literals. The profile records take each text under its own key, while AdvanceSearchModel chooses
 * its picture from two keys and writes it under a third.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/records/json_object.h"
#include "support/qt_printers.h"
#include "records/advance_search_model.h"
#include "records/profile_model.h"
#include "support/failure.h"

namespace {}  // namespace

TEST(ProfileModel, ReadsAndWritesEveryTextInMemberOrder) {
  const QByteArray bytes =
      R"({"userId":"u1","firstName":"Ann","lastName":"Lee","birthDate":"1990-02-03","about":"hi",)"
      R"("companyName":"Co","designation":"Dev","email":"a@b.c","mobileNo":"555","profileImage":"/p.png",)"
      R"("profileThumbnail":"/t.png"})";
  const profileModel profile = profileModel::fromJson(parse(bytes));
  EXPECT_EQ(profile.birthDate, "1990-02-03");
  EXPECT_EQ(profile.profileThumbnail, "/t.png");
  EXPECT_EQ(profile.toJson().toJsonBytes(), bytes);

  // The null userId and the keys that are missing must read alike, leaving email as the only
  // member set.
  const GetUserProfile other = GetUserProfile::fromJson(parse(R"({"userId": null, "email": "x"})"));
  EXPECT_EQ(other, (GetUserProfile{.email = "x"}));
  // A phone number given as a JSON number is refused, not turned into text.
  for (const char* json : {R"({"userId": 5})", R"({"mobileNo": 555})", R"({"about": {}})"})
    EXPECT_THROW(GetUserProfile::fromJson(parse(json)), JsonTypeError) << json;
}

TEST(AdvanceSearchModel, TakesTheThumbnailElseThePictureWhenNotEmpty) {
  struct Case {
    const char* json;
    std::optional<QString> image;
  };
  // An empty thumbnail is passed over like a null one, and two empty values give none, not "". The
  // picture is also read more loosely than the other texts: the number 7 becomes "7" where a
  // numeric userId throws.
  for (const Case& c : {Case{R"({"profileThumbnailUrlServer": "/t", "profileImageUrlServer": "/i"})", "/t"},
                        Case{R"({"profileThumbnailUrlServer": "", "profileImageUrlServer": "/i"})", "/i"},
                        Case{R"({"profileThumbnailUrlServer": null, "profileImageUrlServer": 7})", "7"},
                        Case{R"({"profileThumbnailUrlServer": "", "profileImageUrlServer": ""})", std::nullopt},
                        Case{"{}", std::nullopt}})
    EXPECT_EQ(AdvanceSearchModel::fromJson(parse(c.json)).profileImage, c.image) << c.json;
}

TEST(AdvanceSearchModel, FailsOnALastSeenTimeAndWritesItAsNull) {
  // Even a well-formed time throws, so a search hit that carries one cannot be read at all; a null
  // is accepted.
  EXPECT_THROW(AdvanceSearchModel::fromJson(parse(R"({"lastSeen": "2024-01-01T00:00:00"})")), JsonTypeError);
  EXPECT_THROW(AdvanceSearchModel::fromJson(parse(R"({"userId": 3})")), JsonTypeError);
  EXPECT_THROW(AdvanceSearchModel::fromJson(parse(R"({"isActive": "yes"})")), JsonTypeError);

  // The keys come in another order than they are written in, which shows that the output order is
  // the record's own.
  const AdvanceSearchModel hit = AdvanceSearchModel::fromJson(
      parse(R"({"lastSeen": null, "isActive": true, "mobileNo": "555", "lastName": "Lee", "firstName": "Ann",
                "userId": "u1", "profileImageUrlServer": "/i"})"));
  EXPECT_EQ(hit.toJson().toJsonBytes(),
            R"({"userId":"u1","firstName":"Ann","lastName":"Lee","mobileNo":"555","profileImage":"/i",)"
            R"("isActive":true,"lastSeen":null})");
}
