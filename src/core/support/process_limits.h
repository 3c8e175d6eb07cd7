#pragma once

// How the process meets the limits the system may set on it.
namespace process_limits {

// Under a file-size limit (ulimit -f, prlimit --fsize) the write past it ends
// the process with SIGXFSZ by default. Ignored, that write fails with "File
// too large" instead, which every writer already reports (a download as
// "Download error: …", the preference store in its log) while the rest of the
// run goes on. Called first at start-up; calling it again changes nothing.
void ignoreFileSizeSignal();

}  // namespace process_limits
