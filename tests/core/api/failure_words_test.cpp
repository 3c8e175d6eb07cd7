// Which words a failure shows, from its text and its kind, and the first
// matching row of a screen's table.
#include <gtest/gtest.h>

#include "api/failure_words.h"

namespace {

constexpr failure_words::Row kTable[] = {
    {FailureWord::Status401, "expired"},           {FailureWord::Status500, "server"},
    {FailureWord::SocketException, "offline"},     {FailureWord::TimeoutException, "slow"},
    {FailureWord::HandshakeException, "insecure"},
};

}  // namespace

TEST(FailureWordsTest, TheFirstRowWhoseWordTheFailureShowsDecides) {
  struct Case {
    FailureKind kind;
    QString text;
    std::optional<QString> message;
  };
  const Case cases[] = {
      {FailureKind::Server, "Exception: 500 then 401", "expired"},
      {FailureKind::Server, "Exception: Internal error 500", "server"},
      {FailureKind::Offline, "ClientException with SocketException: Connection refused", "offline"},
      // The pipeline's own refusal shows none of these words.
      {FailureKind::Offline, "Exception: No internet connection", std::nullopt},
      {FailureKind::Unauthorised, "Exception: Session expired. Please login again.", std::nullopt},
      // A time-out is a TimeoutException whatever its text says.
      {FailureKind::TimedOut, "TimeoutException: the request timed out", "slow"},
      {FailureKind::TimedOut, "the request timed out", "slow"},
      {FailureKind::Other, "TimeoutException after 0:00:30", "slow"},
      // A refused certificate is no offline failure, whatever its text says.
      {FailureKind::Insecure, "HandshakeException: The host name did not match", "insecure"},
      {FailureKind::Insecure, "SSL handshake failed", "insecure"},
      {FailureKind::Other, "", std::nullopt},
      // Words are matched as written: case counts.
      {FailureKind::Other, "type error: timeoutexception", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(failure_words::firstMatch({c.kind, c.text}, kTable), c.message);
  }
}
