// The files that messages, profiles, groups and applications point at.
#include "endpoints.h"

namespace fake {
namespace {
Reply servedFile(Call& call) {
  const StoredFile* file = call.state.files.find(call.request.path);
  if (!file) refuse(404, QStringLiteral("File not found"));
  return {200, file->mimeType.toLatin1(), file->bytes};
}
}  // namespace

void addFileEndpoints(Router& router) {
  router.addTree(QStringLiteral("GET"), QStringLiteral("/files"), Access::Open, servedFile);
}

}  // namespace fake
