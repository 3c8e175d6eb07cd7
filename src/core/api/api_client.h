#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QJsonValue>
#include <QList>
#include <QString>

#include "support/ordered_json.h"

// The methods the operations send through the pipeline.
namespace http_method {
inline const QString get = QStringLiteral("GET");
inline const QString post = QStringLiteral("POST");
}  // namespace http_method

// The one place that talks HTTP to the backend: the common JSON pipeline and
// the two multipart upload paths.
class ApiClient {
 public:
  using Fields = QList<std::pair<QString, QString>>;

  // Connectivity check, Bearer token, one renewal and one repeat on 401.
  // Yields the decoded JSON answer, or its raw text (as a JSON string) when it
  // is not JSON. Raises MessageException or NetworkFailure.
  static QCoro::Task<QJsonValue> callApi(QString method, QString url, bool useToken,
                                         std::optional<OrderedJson> body = std::nullopt);

  // Multipart upload of one chat file to "/api/message/send-file". Yields the
  // decoded answer, or {"success": false, "message": …}; raises nothing.
  static QCoro::Task<QJsonValue> uploadFile(Fields fields, QString filePath,
                                            std::optional<QString> filename = std::nullopt);

  // Multipart upload of picture files (part name → file path). Yields the
  // decoded answer whatever the status; raises on failure.
  static QCoro::Task<QJsonValue> callMultipartApi(Fields files, QString url,
                                                  std::optional<Fields> queryParams = std::nullopt);

  static QString getMimeType(const QString& path);
};
