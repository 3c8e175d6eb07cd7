#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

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

// One operation per backend endpoint. Bodies are passed by the callers with
// their members in the order the service documents.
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
