#pragma once

#include <QString>

// The mobile-number rule of the sign-in screens: ten ASCII digits, the first
// of them 6 to 9, after trimming surrounding white space. The calling code is
// never part of the number, whatever code is selected.
bool isValidPhoneNumber(const QString& number);
