// The request bodies of the operations that take one, each member in the
// order the service documents.
#include "api/auth_api.h"

// Builds the JSON bodies that AuthApi's operations send, each toJson copying its request's fields
// into an OrderedJson in the order of the add calls. Key spelling belongs to each request: this
// one writes "userId" where the next writes "UserId", so the keys cannot be unified. Fields are
// copied without checks, and only optional ones are ever left out.
OrderedJson GenerateOtpRequest::toJson() const {
  OrderedJson body = OrderedJson::object();
  body.add(QStringLiteral("userId"), userId);
  // When unset the key is absent, not null; when set it keeps its place between userId and
  // otpType.
  if (phoneNumber) body.add(QStringLiteral("phoneNumber"), *phoneNumber);
  body.add(QStringLiteral("otpType"), otpType);
  if (device) body.add(QStringLiteral("device"), *device);
  return body;
}

OrderedJson VerifyOtpRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("UserId"), userId)
      .add(QStringLiteral("OtpCode"), otpCode)
      .add(QStringLiteral("OtpType"), otpType);
}

OrderedJson CodeLoginDevice::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("deviceName"), deviceName)
      .add(QStringLiteral("deviceType"), deviceType)
      .add(QStringLiteral("deviceId"), deviceId)
      .add(QStringLiteral("fcmToken"), fcmToken)
      .add(QStringLiteral("ipAddress"), ipAddress);
}

// The device goes in as one member of its own, not spread out beside the username and the code.
OrderedJson LoginWithOtpRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("username"), username)
      .add(QStringLiteral("otp"), otp)
      .add(QStringLiteral("device"), device);
}

// All seven members are sent, so a field left empty goes out empty.
OrderedJson SignupRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("FirstName"), firstName)
      .add(QStringLiteral("LastName"), lastName)
      .add(QStringLiteral("BirthDate"), birthDate)
      .add(QStringLiteral("Email"), email)
      .add(QStringLiteral("MobileNo"), mobileNo)
      .add(QStringLiteral("CountryCode"), countryCode)
      .add(QStringLiteral("Password"), password);
}

// There is no partial form: a caller changing one field has to fill in the others too, or they go
// out with whatever the request holds.
OrderedJson UpdateProfileRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("UserId"), userId)
      .add(QStringLiteral("FirstName"), firstName)
      .add(QStringLiteral("LastName"), lastName)
      .add(QStringLiteral("BirthDate"), birthDate)
      .add(QStringLiteral("About"), about)
      .add(QStringLiteral("CompanyName"), companyName)
      .add(QStringLiteral("Designation"), designation)
      .add(QStringLiteral("Email"), email)
      .add(QStringLiteral("MobileNo"), mobileNo);
}

OrderedJson SaveAccountRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("id"), id)
      .add(QStringLiteral("appId"), appId)
      .add(QStringLiteral("nickname"), nickname)
      .add(QStringLiteral("username"), username)
      .add(QStringLiteral("password"), password);
}

// Both ids are sent for either chat type; only their order differs. The comparison is exact, so
// "group" in small letters takes the user order.
OrderedJson SendMessageRequest::toJson() const {
  OrderedJson body =
      OrderedJson::object().add(QStringLiteral("messageText"), messageText).add(QStringLiteral("chatType"), chatType);
  // The id that applies comes first: a group's before the empty receiver, a user's before the empty group.
  if (chatType == QLatin1String("GROUP"))
    body.add(QStringLiteral("groupId"), groupId).add(QStringLiteral("receiverId"), receiverId);
  else
    body.add(QStringLiteral("receiverId"), receiverId).add(QStringLiteral("groupId"), groupId);
  // Present only for a reply; an ordinary message has no such key.
  if (replyToMessageId) body.add(QStringLiteral("replyToMessageId"), *replyToMessageId);
  return body;
}

OrderedJson CreateGroupRequest::toJson() const {
  // Keeps the order of memberIds and any duplicates. With no members the body still carries
  // "memberIds": [].
  OrderedJson members = OrderedJson::list();
  for (const QString& id : memberIds) members.append(id);
  return OrderedJson::object().add(QStringLiteral("groupName"), groupName).add(QStringLiteral("memberIds"), members);
}

// IsAdmin is sent as it stands, so true and false go through the same request.
OrderedJson UpdateAdminRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("GroupId"), groupId)
      .add(QStringLiteral("UserId"), userId)
      .add(QStringLiteral("IsAdmin"), isAdmin)
      .add(QStringLiteral("SenderId"), senderId);
}

OrderedJson RemoveMemberRequest::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("GroupId"), groupId)
      .add(QStringLiteral("UserId"), userId)
      .add(QStringLiteral("SenderId"), senderId);
}

// Carries no SenderId, unlike the removal and the admin change.
OrderedJson AddMemberRequest::toJson() const {
  return OrderedJson::object().add(QStringLiteral("GroupId"), groupId).add(QStringLiteral("UserId"), userId);
}
