#pragma once

#include <optional>

#include <QString>

// Where the user's downloads go, and the names promised to writes under way,
// shared by every place that saves into the Downloads folder (message files,
// saved pictures), so that two saves running at once never pick the same
// free name and none replaces a file already there.
namespace download_folder {

// The Downloads folder of the registered standard folders (the system's when
// none is registered), made when it does not exist yet; nullopt when there is
// none or it cannot be made.
std::optional<QString> downloadsFolder();
// The first free path for `name` in `folder` ("name (1).ext", ...), promised
// to the caller until release().
QString reserve(const QString& folder, const QString& name);
void release(const QString& path);

}  // namespace download_folder
