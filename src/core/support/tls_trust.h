#pragma once

// Adds the certificates of the PEM file named by TAVELO_EXTRA_CA_FILE to the
// system's trusted roots, so tests and the local run can reach a backend whose
// certificate comes from a local test authority. Verification stays on.
// Returns false when the variable names a file that yields no certificate.
bool installExtraTrustedCertificates();
