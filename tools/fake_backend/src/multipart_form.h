#pragma once

#include <optional>
#include <vector>

#include <QByteArray>
#include <QString>

#include "recorded_request.h"

namespace fake {

struct FilePart {
  QString name;
  QString fileName;
  QByteArray contentType;
  QByteArray data;
};

// A "multipart/form-data" body: text fields in their order, and file parts.
// Qt writes such bodies but does not read them, hence this reader.
struct MultipartForm {
  std::vector<std::pair<QString, QString>> fields;
  std::vector<FilePart> files;

  // Reads the request's body; a request of another content type or a body that
  // breaks the format is refused with 400.
  static MultipartForm read(const RecordedRequest& request);

  std::optional<QString> field(const QString& name) const;
  const FilePart* file(const QString& name) const;
};

}  // namespace fake
