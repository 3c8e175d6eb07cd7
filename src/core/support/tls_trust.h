#pragma once

// Adds the certificates of the PEM file named by TAVELO_EXTRA_CA_FILE to the
// system's trusted roots, so tests and the local run can reach a backend whose
// certificate comes from a local test authority. Verification stays on.
// Returns false when the variable names a file that yields no certificate.
// Reading the system's roots takes a third of a second, and the TLS library
// is loaded with it: the first call does the work, later ones repeat its answer.
bool installExtraTrustedCertificates();

// The same, left for the first encrypted connection: start-up reads neither
// the file nor the system's roots on the way to its first frame.
void installExtraTrustedCertificatesBeforeFirstConnection();

// Called by the HTTP client before each encrypted request: installs what
// installExtraTrustedCertificatesBeforeFirstConnection() left, once.
void prepareTrustForConnection();
