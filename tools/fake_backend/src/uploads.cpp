/*
 * Reads a picture upload, checks it, stores it and builds the answer with its address. The checks
 * throw, so storePicture reaches the file store only with a form of exactly one part that decodes
 * as a picture.
 */
#include "uploads.h"

#include <QImage>
#include <QMimeDatabase>

namespace fake {
namespace {
constexpr qint64 kLargestUpload = 20 * 1024 * 1024;
}

const FilePart& requiredFilePart(const MultipartForm& form, const QString& name) {
  const FilePart* part = form.file(name);
  if (!part) badRequest(QStringLiteral("Missing file part \"%1\"").arg(name));
  if (part->data.isEmpty()) badRequest(QStringLiteral("The file part \"%1\" is empty").arg(name));
  // A file of exactly 20971520 bytes still passes.
  if (part->data.size() > kLargestUpload) refuse(413, QStringLiteral("The file is too large"));
  return *part;
}

QString mimeTypeOf(const FilePart& part) {
  // Drops parameters: "image/png; name=x" becomes "image/png".
  const QString sent = QString::fromLatin1(part.contentType).section(QLatin1Char(';'), 0, 0).trimmed();
  if (!sent.isEmpty() && sent != QLatin1String("application/octet-stream")) return sent;
  // Goes by the file name's extension alone and does not look at the data.
  return QMimeDatabase().mimeTypeForFile(part.fileName, QMimeDatabase::MatchExtension).name();
}

QString storePicture(Call& call, const QString& folder, const QString& present) {
  const MultipartForm form = MultipartForm::read(call.request);
  const FilePart& part = requiredFilePart(form, QStringLiteral("file"));
  if (form.files.size() != 1 || !form.fields.empty()) badRequest(QStringLiteral("Only the part \"file\" is expected"));
  // A picture must be one: other files are refused before anything is stored.
  if (QImage::fromData(part.data).isNull()) badRequest(QStringLiteral("The file is not a picture"));
  // Without a stored file at `present` there is nothing to replace, so the picture gets a new path
  // even when addresses are kept.
  if (call.state.keepPictureAddresses && call.state.files.find(present)) {
    call.state.files.put(present, mimeTypeOf(part), part.data);
    return present;
  }
  return call.state.files.add(folder, part.fileName, mimeTypeOf(part), part.data);
}

// Both addresses name the same file; no smaller picture is made.
Reply pictureUploaded(const BackendState& state, const QString& path, const QString& message) {
  const QString url = state.absoluteUrl(path);
  return Reply::json({{"success", true}, {"message", message}, {"mainImageUrl", url}, {"thumbnailUrl", url}});
}

}  // namespace fake
