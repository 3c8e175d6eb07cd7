#pragma once

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

// A disk that refuses every write, the way a full one does: while refuse()
// holds, the process may not make any file longer than 0 bytes (or than the
// bytes given to refuseBeyond()). SIGXFSZ is
// ignored as start-up does, so that a write past the limit fails with "File
// too large" instead of ending the process. The limit goes with allow() or
// at the end; keep the refusal to the one step under test, as it holds for
// every file the process writes.
class FileSizeLimit {
 public:
  FileSizeLimit() {
    getrlimit(RLIMIT_FSIZE, &m_before);
    m_signalBefore = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    allow();
    std::signal(SIGXFSZ, m_signalBefore);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  void refuse() { refuseBeyond(0); }
  // A disk that fills up midway: no file may grow past `bytes`, so a write
  // that crosses the limit puts only the bytes below it on disk.
  void refuseBeyond(rlim_t bytes) {
    rlimit limited = m_before;
    limited.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  }
  void allow() { setrlimit(RLIMIT_FSIZE, &m_before); }

 private:
  rlimit m_before{};
  void (*m_signalBefore)(int) = SIG_DFL;
};
