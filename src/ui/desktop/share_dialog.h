#pragma once

#include <QDialog>

#include "platform/share_sheet.h"

namespace platform {

// The desktop's share sheet: shows what is shared and offers to copy it, to
// save it somewhere, or to open the folder holding the files. Accepted when
// one of them was done.
class ShareDialog : public QDialog {
  Q_OBJECT

 public:
  ShareDialog(ShareRequest request, QWidget* parent);

 private:
  void copy();
  void saveAs();
  void saveTo(const QString& target);
  void openFolder();

  ShareRequest m_request;
};

// The share sheet behind the facility: one ShareDialog per request.
class DialogShareSheet : public ShareSheet {
 public:
  QCoro::Task<ShareResult> share(ShareRequest request, QWidget* parent) override;
};

}  // namespace platform
