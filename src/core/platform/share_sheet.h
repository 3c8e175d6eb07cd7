#pragma once

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// What to share: a text, files (local paths), or both.
struct ShareRequest {
  QString text;
  QString subject;
  QStringList files;
};

enum class ShareResult { Success, Dismissed };

// Hands texts and files on to wherever the user wants them.
class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual QCoro::Task<ShareResult> share(ShareRequest request, QWidget* parent) = 0;
};

}  // namespace platform
