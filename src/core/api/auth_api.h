#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "records/common_groups.h"
#include "records/contact.h"
#include "records/device_model.h"
#include "records/group_name_update_model.h"
#include "records/profile_model.h"
#include "records/response_model.h"
#include "records/uplod_profile_image.h"
#include "support/ordered_json.h"

// A result that carries only whether it succeeded and a message.
using PlainResponse = ResponseModel<OrderedJson>;

// The addresses other code builds itself.
struct AuthService {
  static QString checkRegisterMobile(const QString& mobile);
};

struct GroupService {
  static QString groupMembers(const QString& groupId);
};

// --- request bodies
// Each operation that takes a body is given one of these, turned into JSON by
// its toJson(), which writes the members in the order the service documents.

// The code request ("/api/auth/generate-otp").
struct GenerateOtpRequest {
  OrderedJson userId{};                  // as the service gave it: a text or a number
  std::optional<QString> phoneNumber{};  // only when asking for a new code
  QString otpType{};                     // "ALL", "EMAIL" or "MOBILE"
  std::optional<OrderedJson> device{};   // a device descriptor, when the caller has one
  OrderedJson toJson() const;
};

// The phone or e-mail verification ("/api/auth/verify-otp").
struct VerifyOtpRequest {
  QString userId{};
  QString otpCode{};
  QString otpType{};  // "Email" or "Mobile"
  OrderedJson toJson() const;
};

// The device the code login names: the descriptor's members with their fallbacks.
struct CodeLoginDevice {
  QString deviceName{};
  QString deviceType{};
  QString deviceId{};
  QString fcmToken{};
  QString ipAddress{};
  OrderedJson toJson() const;
};

// The code login ("/api/auth/login/otp").
struct LoginWithOtpRequest {
  QString username{};  // the mobile number
  QString otp{};
  OrderedJson device{};
  OrderedJson toJson() const;
};

// The registration ("/api/auth/signup").
struct SignupRequest {
  QString firstName{};
  QString lastName{};
  std::optional<QString> birthDate{};  // "yyyy-MM-dd"; null when not given
  QString email{};
  QString mobileNo{};
  QString countryCode{};
  QString password{};
  OrderedJson toJson() const;
};

// The profile change ("/api/user/updateprofile").
struct UpdateProfileRequest {
  QString userId{};
  QString firstName{};
  QString lastName{};
  std::optional<QString> birthDate{};  // "yyyy-MM-dd"; null when not given
  QString about{};
  QString companyName{};
  QString designation{};
  QString email{};
  QString mobileNo{};
  OrderedJson toJson() const;
};

// A saved account of another application ("/api/account/save-account").
struct SaveAccountRequest {
  qint64 id = 0;                  // 0 for a new one, else the saved account being edited
  std::optional<qint64> appId{};  // null when the application has none
  QString nickname{};
  QString username{};
  QString password{};
  OrderedJson toJson() const;
};

// A text message ("/api/message/send-text").
struct SendMessageRequest {
  QString messageText{};
  QString chatType{};    // "USER" or "GROUP"
  QString receiverId{};  // "" in a group chat
  QString groupId{};     // "" in a one-to-one chat
  std::optional<qint64> replyToMessageId{};
  OrderedJson toJson() const;
};

// A new group ("/api/group/create").
struct CreateGroupRequest {
  QString groupName{};
  QStringList memberIds{};  // the chosen users' chat ids
  OrderedJson toJson() const;
};

// Making a member an administrator or taking that back ("/api/group/groupadmin-member").
struct UpdateAdminRequest {
  QString groupId{};
  QString userId{};
  bool isAdmin = false;
  std::optional<QString> senderId{};  // the signed-in user; null when none is stored
  OrderedJson toJson() const;
};

// Removing a member ("/api/group/remove-member").
struct RemoveMemberRequest {
  QString groupId{};
  QString userId{};
  std::optional<QString> senderId{};  // the signed-in user; null when none is stored
  OrderedJson toJson() const;
};

// Adding a member ("/api/group/add-member").
struct AddMemberRequest {
  QString groupId{};
  QString userId{};
  OrderedJson toJson() const;
};

// One operation per backend endpoint. The operations that take a body are
// given one of the requests above through its toJson().
class AuthApi {
 public:
  // --- sign-in
  static QCoro::Task<QJsonValue> checkRegisterMobile(QString mobile);
  static QCoro::Task<QJsonValue> generateOtp(OrderedJson body);
  static QCoro::Task<QJsonValue> verifyOtp(OrderedJson body);
  static QCoro::Task<QJsonValue> loginWithOtp(OrderedJson body);
  static QCoro::Task<QJsonValue> signup(OrderedJson body);

  // --- profiles and search
  static QCoro::Task<QJsonValue> getProfile();
  static QCoro::Task<GetUserProfile> getUserProfile(QString userId);
  static QCoro::Task<QJsonValue> updateProfile(OrderedJson body);
  static QCoro::Task<ResponseModel<UplodProfileImage>> uploaduserProfileImage(QString filePath);
  static QCoro::Task<QJsonValue> advancedSearch(QString query);
  // {"success", "data" (a list of at most one user), "message"}; never raises.
  static QCoro::Task<QJsonObject> searchUserByPhone(QString phone);

  // --- devices
  // The login (request type 0) and logout (2) record; never raises.
  // `deviceType` goes out as given: callers pass the type already joined to
  // this client's identifier (device_record::typeWithClientId).
  static QCoro::Task<> deviceLoginLogout(QString deviceId, QString deviceType, int requestType, double height,
                                         double width);
  static QCoro::Task<QList<DeviceModel>> getDeviceList();
  // The same for a list shown to the user, where an answer that names no list
  // is a failure, not an empty list: one that is not an object, whose
  // "success" is not true (its "message", or "Failed to load devices") or
  // whose "data" is neither a list nor an object throws MessageException.
  static QCoro::Task<QList<DeviceModel>> loadDeviceList();
  // {"success", "message"}; never raises.
  static QCoro::Task<QJsonObject> logoutFromDevice(DeviceModel device);
  static QCoro::Task<QJsonObject> logoutFromAllDevices();

  // --- saved accounts of other applications
  static QCoro::Task<QJsonValue> getSavedAccounts();
  static QCoro::Task<QJsonValue> getApplications();
  static QCoro::Task<QJsonValue> saveAccount(OrderedJson body);
  static QCoro::Task<QJsonValue> removeAccount(qint64 savedAccountId);
  static QCoro::Task<QJsonValue> switchAccount(qint64 savedAccountId);

  // --- chats and messages
  static QCoro::Task<QJsonValue> getHomeChats();
  static QCoro::Task<QJsonValue> UserMessage(QString userId, int limit,
                                             std::optional<qint64> beforeMessageId = std::nullopt);
  static QCoro::Task<QJsonValue> groupMessages(QString groupId, int limit,
                                               std::optional<qint64> beforeMessageId = std::nullopt);
  static QCoro::Task<PlainResponse> sendMessage(OrderedJson body);
  static QCoro::Task<QJsonValue> updateGroupMessage(qint64 messageId, QString newText);
  static QCoro::Task<QJsonValue> deleteUserMessage(qint64 messageId);
  static QCoro::Task<PlainResponse> deleteAllUserMessages(QString otherUserId);
  static QCoro::Task<PlainResponse> deleteAllGroupMessages(QString groupId);

  // --- groups
  // The new group's id.
  static QCoro::Task<QString> createGroup(OrderedJson body);
  static QCoro::Task<QList<Contact>> getAllUsersForGroup();
  static QCoro::Task<QJsonValue> getGroupMembers(QString groupId);
  static QCoro::Task<QJsonValue> updateAdmin(OrderedJson body);
  // {"status", "message"}; never raise.
  static QCoro::Task<QJsonObject> removeMember(OrderedJson body);
  static QCoro::Task<QJsonObject> addMember(OrderedJson body);
  static QCoro::Task<GroupNameUpdateModel> modifyGroupName(QString groupId, QString newName);
  static QCoro::Task<GroupNameUpdateModel> deleteChatGroup(QString groupId);
  static QCoro::Task<QJsonValue> uploadGroupProfileImage(QString groupId, QString filePath);
  static QCoro::Task<QList<CommonGroups>> getCommonGroups(QString otherUserId);

 private:
  static std::optional<QString> getCurrentDeviceId();
  static std::optional<QString> getCurrentSessionId();
};
