#pragma once

#include <sys/resource.h>

#include <csignal>

#include <gtest/gtest.h>

// A disk that refuses every write, the way a full one does: while refuse()
// holds, the process may not make any file longer than 0 bytes. SIGXFSZ is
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

  void refuse() {
    rlimit none = m_before;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  }
  void allow() { setrlimit(RLIMIT_FSIZE, &m_before); }

 private:
  rlimit m_before{};
  void (*m_signalBefore)(int) = SIG_DFL;
};
