#pragma once

class QNetworkAccessManager;

// The process-wide HTTP client, created on first use and kept until exit.
QNetworkAccessManager& httpClient();
