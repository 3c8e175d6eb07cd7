#pragma once

class QNetworkAccessManager;

#include <chrono>

// How long a request may go without a byte moving before it is given up: an
// answer that never comes must not hold a screen busy for ever.
constexpr std::chrono::milliseconds kTransferTimeLimit{60'000};

// The process-wide HTTP client, created on first use and ended with the
// application. Every request it sends is given up after kTransferTimeLimit
// without a byte moving.
QNetworkAccessManager& httpClient();
