// The bodies the operations are given, byte for byte: members in the order the
// service documents, optional members only when set.
#include <gtest/gtest.h>

#include "api/auth_api.h"

// The comparison is on the written bytes and not on parsed JSON, so a changed member order, a
// different capital in a name, or null in place of an absent member fails here. Names follow no
// single style: VerifyOtpRequest writes "UserId" where GenerateOtpRequest writes "userId".
TEST(RequestBodiesTest, EachRequestWritesItsMembersInTheServicesOrder) {
  struct Case {
    const char* name;
    // Built while the table is filled, from designated initialisers. These must follow the order
    // in which the struct declares its fields, and a field left out takes its default, which is
    // how the cases below show what an unset member turns into.
    OrderedJson body;
    // Written without any spaces, as toJsonBytes gives it. Long bodies are split into adjacent raw
    // strings, which the compiler joins into one.
    const char* expected;
  };
  // Shared by two code requests, which nest it as the "device" member; without it that member is
  // absent altogether, as the first case shows.
  const OrderedJson device = OrderedJson::object().add("deviceId", "m-1");
  // Unset members are treated in different ways. An unset phone number, device or replyToMessageId
  // is left out, BirthDate and SenderId are written as null, the unused one of receiverId and
  // groupId becomes "", and no members gives []. Set values that look empty still count: id 0 and
  // isAdmin false are written. A user id keeps its type, so "u-1" is quoted and 42 is not. The
  // chat type also decides the order: USER puts receiverId before groupId, GROUP the other way
  // round.
  const Case cases[] = {
      {"code request after sign-up", GenerateOtpRequest{.userId = "u-1", .otpType = "ALL"}.toJson(),
       R"({"userId":"u-1","otpType":"ALL"})"},
      {"code request with a numeric id and a device",
       GenerateOtpRequest{.userId = 42, .otpType = "ALL", .device = device}.toJson(),
       R"({"userId":42,"otpType":"ALL","device":{"deviceId":"m-1"}})"},
      {"new code",
       GenerateOtpRequest{.userId = "u-1", .phoneNumber = "98", .otpType = "ALL", .device = device}.toJson(),
       R"({"userId":"u-1","phoneNumber":"98","otpType":"ALL","device":{"deviceId":"m-1"}})"},
      {"verification", VerifyOtpRequest{.userId = "u-1", .otpCode = "123456", .otpType = "Email"}.toJson(),
       R"({"UserId":"u-1","OtpCode":"123456","OtpType":"Email"})"},
      {"code login",
       LoginWithOtpRequest{.username = "98",
                           .otp = "123456",
                           .device = CodeLoginDevice{.deviceName = "Desk",
                                                     .deviceType = "Desktop",
                                                     .deviceId = "m-1",
                                                     .fcmToken = "fcm_not_available",
                                                     .ipAddress = "10.0.0.2"}
                                         .toJson()}
           .toJson(),
       R"({"username":"98","otp":"123456","device":{"deviceName":"Desk","deviceType":"Desktop","deviceId":"m-1",)"
       R"("fcmToken":"fcm_not_available","ipAddress":"10.0.0.2"}})"},
      {"registration without birth date",
       SignupRequest{.firstName = "Ravi",
                     .lastName = "Kumar",
                     .email = "r@x.in",
                     .mobileNo = "98",
                     .countryCode = "+91",
                     .password = "pw"}
           .toJson(),
       R"({"FirstName":"Ravi","LastName":"Kumar","BirthDate":null,"Email":"r@x.in","MobileNo":"98",)"
       R"("CountryCode":"+91","Password":"pw"})"},
      {"profile change",
       UpdateProfileRequest{.userId = "u-1",
                            .firstName = "Asha",
                            .lastName = "Rao",
                            .birthDate = "1990-04-01",
                            .about = "Hi",
                            .companyName = "Tavelo",
                            .designation = "Lead",
                            .email = "a@x.in",
                            .mobileNo = "98"}
           .toJson(),
       R"({"UserId":"u-1","FirstName":"Asha","LastName":"Rao","BirthDate":"1990-04-01","About":"Hi",)"
       R"("CompanyName":"Tavelo","Designation":"Lead","Email":"a@x.in","MobileNo":"98"})"},
      {"saved account",
       SaveAccountRequest{.id = 0, .appId = 7, .nickname = "work", .username = "a@mail", .password = "pw"}.toJson(),
       R"({"id":0,"appId":7,"nickname":"work","username":"a@mail","password":"pw"})"},
      {"text to a user", SendMessageRequest{.messageText = "hi", .chatType = "USER", .receiverId = "u-2"}.toJson(),
       R"({"messageText":"hi","chatType":"USER","receiverId":"u-2","groupId":""})"},
      {"reply in a group",
       SendMessageRequest{.messageText = "ok", .chatType = "GROUP", .groupId = "g-1", .replyToMessageId = 905}.toJson(),
       R"({"messageText":"ok","chatType":"GROUP","groupId":"g-1","receiverId":"","replyToMessageId":905})"},
      {"new group", CreateGroupRequest{.groupName = "Trip", .memberIds = {"u-2", "u-3"}}.toJson(),
       R"({"groupName":"Trip","memberIds":["u-2","u-3"]})"},
      {"new group without members", CreateGroupRequest{.groupName = "Solo"}.toJson(),
       R"({"groupName":"Solo","memberIds":[]})"},
      {"administrator",
       UpdateAdminRequest{.groupId = "g-1", .userId = "u-2", .isAdmin = true, .senderId = "u-1"}.toJson(),
       R"({"GroupId":"g-1","UserId":"u-2","IsAdmin":true,"SenderId":"u-1"})"},
      {"member removed", RemoveMemberRequest{.groupId = "g-1", .userId = "u-2", .senderId = "u-1"}.toJson(),
       R"({"GroupId":"g-1","UserId":"u-2","SenderId":"u-1"})"},
      {"administrator with no stored user",
       UpdateAdminRequest{.groupId = "g-1", .userId = "u-2", .isAdmin = false}.toJson(),
       R"({"GroupId":"g-1","UserId":"u-2","IsAdmin":false,"SenderId":null})"},
      {"member removed with no stored user", RemoveMemberRequest{.groupId = "g-1", .userId = "u-2"}.toJson(),
       R"({"GroupId":"g-1","UserId":"u-2","SenderId":null})"},
      {"member added", AddMemberRequest{.groupId = "g-1", .userId = "u-2"}.toJson(),
       R"({"GroupId":"g-1","UserId":"u-2"})"},
  };
  // EXPECT_EQ goes on after a mismatch, so one run reports every wrong body, and the name tells
  // which case it belongs to.
  for (const Case& c : cases) EXPECT_EQ(c.body.toJsonBytes(), QByteArray(c.expected)) << c.name;
}
