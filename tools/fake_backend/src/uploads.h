#pragma once

#include "multipart_form.h"
#include "router.h"

// What the upload endpoints share: reading the one picture part and telling
// the client where the stored file lives.
namespace fake {

// The file part `name`, which must be there, not be empty and not be larger than 20 MB.
const FilePart& requiredFilePart(const MultipartForm& form, const QString& name);
// The part's MIME type, guessed from its file name when the client sent none
// or only "application/octet-stream".
QString mimeTypeOf(const FilePart& part);

// Stores the request's only part "file" (a form with anything else, or a file
// that does not decode as a picture, is refused) under `folder` and returns its
// server path; when the state keeps picture addresses and `present` is a stored
// file, the picture replaces that file and keeps its path.
QString storePicture(Call& call, const QString& folder, const QString& present);
// The answer to a picture upload: "message", "mainImageUrl" and "thumbnailUrl"
// (full addresses) at the top level.
Reply pictureUploaded(const BackendState& state, const QString& path, const QString& message);

}  // namespace fake
