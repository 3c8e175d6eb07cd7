#pragma once

#include <memory>

#include <gtest/gtest.h>
#include <QSslConfiguration>

#include "fake_backend.h"

// The certificates of the test authority, made once for the build and read
// once per test program; TAVELO_EXTRA_CA_FILE names the authority and the
// client trusts it from then on (verification stays on).
const fake::CertificateFiles& trustedTestCertificates();

// While alive, the client trusts the system's roots only, so the fake
// backend's certificate is refused as a stranger's would be. Kept-alive
// connections are dropped on both ends, so the next request shakes hands anew.
class DistrustedTestAuthority {
 public:
  DistrustedTestAuthority();
  ~DistrustedTestAuthority();
  DistrustedTestAuthority(const DistrustedTestAuthority&) = delete;
  DistrustedTestAuthority& operator=(const DistrustedTestAuthority&) = delete;

 private:
  QSslConfiguration m_trusting;
};

// A test with its own fake backend on 127.0.0.1, over HTTPS and plain HTTP on
// one port, which the client's backend base URL points at. The backend's clock
// is the client's (Clock::current()), so a ManualClock moves both.
class FakeBackendTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  fake::FakeBackend& backend() { return *m_backend; }
  fake::BackendState& state() { return m_backend->state(); }

 private:
  std::unique_ptr<fake::FakeBackend> m_backend;
};
