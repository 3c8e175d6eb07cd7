/*
 * Splits a multipart/form-data body into text fields and file parts. read() takes the boundary
 * from the Content-Type, walks from delimiter to delimiter and hands each part's headers and
 * content to addPart(), which files it as a field or a file. Broken input ends in badRequest(),
 * and the code after each such call relies on it not returning.
 */
#include "multipart_form.h"

#include <QRegularExpression>

#include "reply.h"

namespace fake {
namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// Group 2 is the quoted form and group 3 the bare one, which ends at a semicolon or blank:
// boundary=ab; x=1 gives ab. Empty when there is none, which read() refuses.
QByteArray boundaryOf(const QByteArray& contentType) {
  static const QRegularExpression pattern(QStringLiteral("boundary=(\"([^\"]+)\"|([^;\\s]+))"),
                                          QRegularExpression::CaseInsensitiveOption);
  const auto match = pattern.match(QString::fromLatin1(contentType));
  if (!match.hasMatch()) return {};
  return (match.captured(2).isEmpty() ? match.captured(3) : match.captured(2)).toLatin1();
}

// A parameter of a Content-Disposition line, such as name="File".
std::optional<QString> dispositionParameter(const QByteArray& line, const char* parameter) {
  // The parameter must follow the start or a semicolon, so that "name" does not match inside
  // filename="a.txt".
  const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(parameter)),
                                   QRegularExpression::CaseInsensitiveOption);
  const auto match = pattern.match(QString::fromUtf8(line));
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

void addPart(MultipartForm& form, const QByteArray& headerBlock, QByteArray content) {
  QByteArray disposition;
  QByteArray contentType;
  // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
  for (const QByteArray& line : headerBlock.split('\n')) {
    const QByteArray trimmed = line.trimmed();
    const qsizetype colon = trimmed.indexOf(':');
    if (colon < 0) continue;
    const QByteArray name = trimmed.left(colon).trimmed().toLower();
    if (name == "content-disposition")
      disposition = trimmed.mid(colon + 1).trimmed();
    else if (name == "content-type")
      contentType = trimmed.mid(colon + 1).trimmed();
  }
  if (!disposition.toLower().startsWith("form-data")) badRequest(QStringLiteral("A part is not form-data"));
  const auto name = dispositionParameter(disposition, "name");
  if (!name || name->isEmpty()) badRequest(QStringLiteral("A part has no name"));
  // The presence of a file name decides, even an empty one. File content stays raw bytes, while a
  // field is decoded as UTF-8.
  if (const auto fileName = dispositionParameter(disposition, "filename"))
    form.files.push_back({*name, *fileName, contentType, std::move(content)});
  else
    form.fields.emplace_back(*name, QString::fromUtf8(content));
}
}  // namespace

MultipartForm MultipartForm::read(const RecordedRequest& request) {
  const QByteArray contentType = request.header("Content-Type");
  if (!contentType.toLower().startsWith("multipart/form-data"))
    badRequest(QStringLiteral("Content-Type must be multipart/form-data"));
  const QByteArray boundary = boundaryOf(contentType);
  if (boundary.isEmpty()) badRequest(QStringLiteral("The multipart boundary is missing"));

  const QByteArray& body = request.body;
  const QByteArray delimiter = "--" + boundary;
  // Anything before the first delimiter is skipped.
  qsizetype at = body.indexOf(delimiter);
  if (at < 0) badRequest(QStringLiteral("The multipart body has no parts"));
  MultipartForm form;
  while (true) {
    at += delimiter.size();
    // Two dashes after a delimiter close the body; what follows them is ignored. This is the only
    // way out with a form.
    if (body.mid(at, 2) == "--") return form;
    if (body.mid(at, 2) != kCrLf) badRequest(QStringLiteral("A multipart delimiter is malformed"));
    at += 2;
    const qsizetype headersEnd = body.indexOf(kCrLf + kCrLf, at);
    if (headersEnd < 0) badRequest(QStringLiteral("A part's headers do not end"));
    // The line break before a delimiter belongs to the delimiter, not to the content. With
    // headersEnd 50 and next 60 the content is the 6 bytes from 54.
    const qsizetype next = body.indexOf(kCrLf + delimiter, headersEnd + 4);
    if (next < 0) badRequest(QStringLiteral("The multipart body ends inside a part"));
    addPart(form, body.mid(at, headersEnd - at), body.mid(headersEnd + 4, next - headersEnd - 4));
    // Steps over that line break, so that at stands on the delimiter again, as the loop expects.
    at = next + 2;
  }
}

// The first of several fields with the name wins. Nothing means the field is absent, which differs
// from an empty value.
std::optional<QString> MultipartForm::field(const QString& name) const {
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return std::nullopt;
}

// Points into this form's files, so it must not outlive the form.
const FilePart* MultipartForm::file(const QString& name) const {
  for (const FilePart& part : files)
    if (part.name == name) return &part;
  return nullptr;
}

}  // namespace fake
