#pragma once

class QNetworkAccessManager;

// The process-wide HTTP client, created on first use and ended with the application.
QNetworkAccessManager& httpClient();
