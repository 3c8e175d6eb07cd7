#pragma once

#include <optional>

#include <QString>

namespace platform {

// The folders the application writes its files to.
class StandardFolders {
 public:
  virtual ~StandardFolders() = default;
  virtual QString temporaryFolder() const = 0;
  // The user's Downloads folder; nullopt when the system names none.
  virtual std::optional<QString> downloadsFolder() const = 0;
};

class SystemStandardFolders : public StandardFolders {
 public:
  QString temporaryFolder() const override;
  std::optional<QString> downloadsFolder() const override;
};

}  // namespace platform
