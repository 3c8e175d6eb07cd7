/*
 * Sends requests through the shared HTTP client and turns the answers into JSON or failures.
 * callApi checks connectivity, sends through exchange, renews the token after a 401 and repeats
 * the request once. The two upload methods build a multipart body with the part helpers and read
 * the answer without any renewal. callApi and callMultipartApi log a failure and rethrow it,
 * whereas uploadFile turns it into a result with "success" false, so its callers must look at the
 * answer.
 */
#include "api/api_client.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "api/http_exchange.h"
#include "api/json_answer.h"
#include "api/token_manager.h"
#include "config/app_config.h"
#include "network/network_service.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/failure.h"
#include "support/heap_release.h"
#include "support/http.h"
#include "support/log.h"
#include "support/log_redaction.h"
#include "support/url_encoding.h"

namespace {

const QString kSessionExpired = QStringLiteral("Session expired. Please login again.");

// Setting the header again replaces the earlier value, which lets callApi reuse the same request
// with a renewed token.
void setBearer(QNetworkRequest& request, const QString& token) {
  request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
}

// Every method other than POST is sent as GET, and its body is left out. A POST without a body
// sends zero bytes.
QNetworkReply* send(const QString& method, const QNetworkRequest& request, const std::optional<OrderedJson>& body) {
  if (method.toUpper() == QLatin1String("POST"))
    return httpClient().post(request, body ? body->toJsonBytes() : QByteArray());
  return httpClient().get(request);
}

// The parameters are taken by value because a coroutine keeps only references for reference
// parameters, and those could dangle once it is suspended.
QCoro::Task<HttpAnswer> exchange(QString method, QNetworkRequest request, std::optional<OrderedJson> body) {
  HttpAnswer answer = co_await awaitAnswer(send(method, request, body));
  // Must come before the answer is handed on: callers read *answer.status without testing whether
  // it holds a value.
  requireAnswered(answer);
  co_return answer;
}

// A file name is quoted in the part header; a line break or quote in it could
// otherwise end the header and forge another.
QString headerSafeFileName(QString name) {
  name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('"'));
  return name;
}

void addTextField(QHttpMultiPart* multipart, const QString& name, const QString& value) {
  QHttpPart part;
  part.setHeader(QNetworkRequest::ContentDispositionHeader,
                 QStringLiteral("form-data; name=\"%1\"").arg(headerSafeFileName(name)));
  part.setBody(value.toUtf8());
  multipart->append(part);
}

// Adds a part streamed from `path`; false when the file cannot be opened.
bool addFilePart(QHttpMultiPart* multipart, const QString& name, const QString& path, const QString& fileName,
                 const QString& contentType) {
  // The multipart owns the file, so the file stays open while the body is streamed and is closed
  // when the multipart is deleted, also after a failed open.
  auto* file = new QFile(path, multipart);
  if (!file->open(QIODevice::ReadOnly)) return false;
  QHttpPart part;
  part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
  part.setHeader(QNetworkRequest::ContentDispositionHeader,
                 QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                     .arg(headerSafeFileName(name), headerSafeFileName(fileName)));
  // Only the device is attached; the content is read from it during sending instead of being
  // loaded into memory here.
  part.setBodyDevice(file);
  multipart->append(part);
  return true;
}

QJsonObject failureResult(const QString& message) {
  return QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("message"), message}};
}

}  // namespace

QCoro::Task<QJsonValue> ApiClient::callApi(QString method, QString url, bool useToken,
                                           std::optional<OrderedJson> body) {
  try {
    NetworkService* network = NetworkService::to();
    // A missing network service counts as being offline. The check comes before anything is sent,
    // so callers can tell this case by FailureKind::Offline.
    if (!network || !network->isConnected()) {
      logLine(QStringLiteral(" No internet connection"));
      throw MessageException(QStringLiteral("No internet connection"), FailureKind::Offline);
    }
    const std::optional<QString> token = storedAccessToken();
    logLine(QStringLiteral(" API Call: ") + url);
    logLine(QStringLiteral("   Method: ") + method);

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (useToken && token && !token->isEmpty()) setBearer(request, *token);
    const bool isPost = method.toUpper() == QLatin1String("POST");
    // The body goes into the log only through redactedForLog, since it can carry passwords and
    // codes.
    if (isPost) logLine(QStringLiteral("   Body: ") + (body ? redactedForLog(*body) : QStringLiteral("null")));

    HttpAnswer answer = co_await exchange(method, request, body);
    logLine(QStringLiteral(" Response Status: ") + QString::number(*answer.status));

    // There is at most one renewal and one repeat. A second 401 is not handled here again but
    // falls through to the range check below.
    if (*answer.status == 401) {
      logLine(QStringLiteral(" Token expired (401), attempting refresh..."));
      const bool renewed = co_await TokenManager::instance().refreshToken();
      if (!renewed) {
        logLine(QStringLiteral(" Token refresh failed - session expired"));
        // The session is ended before the throw, so the caller receives the failure when that work
        // is done.
        co_await TokenManager::instance().endSession();
        throw MessageException(kSessionExpired, FailureKind::Unauthorised);
      }
      // Read again because `token` still holds the value from before the renewal. If nothing is
      // stored now, the request is not repeated and the first 401 is thrown below as a Server
      // failure.
      const std::optional<QString> newToken = storedAccessToken();
      if (newToken && !newToken->isEmpty()) {
        logLine(QStringLiteral(" Token refreshed, retrying request..."));
        setBearer(request, *newToken);
        answer = co_await exchange(method, request, body);
        logLine(QStringLiteral(" Retry Response Status: ") + QString::number(*answer.status));
      }
    }

    // The whole range 200 to 299 is success, so 204 passes while 404 throws. The exception's
    // message is the raw answer body.
    if (*answer.status < 200 || *answer.status > 299) throw MessageException(answer.body, FailureKind::Server);
    heap_release::afterWork();  // once the caller has read the answer and let it go
    co_return decodedAnswer(answer.body, answer.utf8Body);
  } catch (const std::exception& error) {
    // The failure text can be a complete answer body, which may repeat values that were sent, so
    // the secrets of the request body are masked before logging.
    logLine(QStringLiteral(" API Error: ") + withSentSecretsMasked(failureText(error), body.value_or(OrderedJson())));
    throw;
  }
}

QCoro::Task<QJsonValue> ApiClient::uploadFile(Fields fields, QString filePath, std::optional<QString> filename) {
  const QString url = config::backendBaseUrl() + QStringLiteral("/api/message/send-file");
  try {
    const std::optional<QString> token = storedAccessToken();
    logLine(QStringLiteral(" ========== UPLOAD FILE START =========="));
    logLine(QStringLiteral("   URL: ") + url);
    logLine(QStringLiteral("   File: ") + filePath);
    // Returned directly rather than thrown, so the message does not get the "Network error: "
    // prefix that the handler below adds.
    if (!QFileInfo::exists(filePath)) co_return failureResult(QStringLiteral("File does not exist"));

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : fields) addTextField(multipart, name, value);
    // The caller's name wins over the one in the path, but the content type comes from the path:
    // "/tmp/a.png" sent as "photo" is still image/png.
    const QString fileName = filename.value_or(QFileInfo(filePath).fileName());
    if (!addFilePart(multipart, QStringLiteral("File"), filePath, fileName, getMimeType(filePath))) {
      // No reply owns the multipart yet, so it must be deleted here; that also deletes the files
      // opened for it.
      delete multipart;
      throw MessageException(QStringLiteral("cannot read ") + filePath);
    }
    // No content type is set, because the network manager adds the multipart one together with the
    // boundary that separates the parts.
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("accept", "application/json");
    if (token && !token->isEmpty()) setBearer(request, *token);
    QNetworkReply* reply = httpClient().post(request, multipart);
    // The body is read while the upload runs, so the multipart must live as long as the reply; as
    // its child it is deleted with it.
    multipart->setParent(reply);
    const HttpAnswer answer = co_await awaitAnswer(reply);
    requireAnswered(answer);
    logLine(QStringLiteral(" Response Status: ") + QString::number(*answer.status));

    if (*answer.status == 401) co_return failureResult(QStringLiteral("Authentication failed"));
    // Only exactly 200 is accepted here, unlike in callApi: a 201 becomes "Server error: 201".
    if (*answer.status != 200)
      co_return failureResult(QStringLiteral("Server error: ") + QString::number(*answer.status));
    co_return requireJson(parseJsonAnswer(answer.body, answer.utf8Body));
  } catch (const std::exception& error) {
    logLine(QStringLiteral(" Upload Error: ") + failureText(error));
    co_return failureResult(QStringLiteral("Network error: ") + failureText(error));
  }
}

QCoro::Task<QJsonValue> ApiClient::callMultipartApi(Fields files, QString url, std::optional<Fields> queryParams) {
  try {
    QUrl address(url);
    // Replaces any query already present in `url`. Strict mode takes the text from formQuery as
    // already percent-encoded.
    if (queryParams) address.setQuery(url_encoding::formQuery(*queryParams), QUrl::StrictMode);
    // Tested before the multipart is created, so this throw leaves nothing to delete.
    if (!preferences) throw MessageException(QStringLiteral("the preference store is not open"));

    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QStringList partNames;
    for (const auto& [name, path] : files) {
      // The first unreadable file stops the whole upload before anything is sent. Deleting the
      // multipart also closes the files added before it.
      if (!addFilePart(multipart, name, path, QFileInfo(path).fileName(), QStringLiteral("application/octet-stream"))) {
        delete multipart;
        throw MessageException(QStringLiteral("cannot read ") + path);
      }
      partNames.append(name);
    }
    QNetworkRequest request(address);
    const std::optional<QString> token = preferences->getString(preference_keys::accessToken);
    if (token) setBearer(request, *token);

    logLine(QStringLiteral(" Multipart API Call: ") + address.toString());
    logLine(QStringLiteral("   Files: [") + partNames.join(QStringLiteral(", ")) + QLatin1Char(']'));
    QNetworkReply* reply = httpClient().post(request, multipart);
    multipart->setParent(reply);
    const HttpAnswer answer = co_await awaitAnswer(reply);
    requireAnswered(answer);
    logLine(QStringLiteral(" Response Status: ") + QString::number(*answer.status));

    // The status is only logged, so an error answer in JSON is returned like any other and the
    // caller has to judge its content.
    co_return requireJson(parseJsonAnswer(answer.body, answer.utf8Body));
  } catch (const std::exception& error) {
    logLine(QStringLiteral(" Multipart API Error: ") + failureText(error));
    throw;
  }
}

// Goes by the text after the last dot, ignoring case: "report.final.PDF" gives "pdf" and so
// application/pdf. Without a dot the whole path is looked up, and an unlisted ending yields the
// general binary type.
QString ApiClient::getMimeType(const QString& path) {
  const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
  const QString ending = (dot < 0 ? path : path.mid(dot + 1)).toLower();
  static const QHash<QString, QString> types = {
      {QStringLiteral("pdf"), QStringLiteral("application/pdf")},
      {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
      {QStringLiteral("png"), QStringLiteral("image/png")},
      {QStringLiteral("gif"), QStringLiteral("image/gif")},
      {QStringLiteral("doc"), QStringLiteral("application/msword")},
      {QStringLiteral("docx"),
       QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document")},
      {QStringLiteral("mp3"), QStringLiteral("audio/mpeg")},
      {QStringLiteral("mp4"), QStringLiteral("video/mp4")},
  };
  return types.value(ending, QStringLiteral("application/octet-stream"));
}
