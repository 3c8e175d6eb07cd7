/*
 * Supplies the fixed table of calling codes that the country picker turns into rows.
 */
#include "auth/country_codes.h"

const QList<CountryCode>& countryCodes() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The picker recognises the current row by its code alone: a second country with "+1" would be
  // tinted together with the first.
  static const QList<CountryCode> table{
      {QStringLiteral("+91"), QStringLiteral("🇮🇳 India")},
      {QStringLiteral("+1"), QStringLiteral("🇺🇸 United States")},
      {QStringLiteral("+44"), QStringLiteral("🇬🇧 United Kingdom")},
      {QStringLiteral("+86"), QStringLiteral("🇨🇳 China")},
      {QStringLiteral("+81"), QStringLiteral("🇯🇵 Japan")},
      {QStringLiteral("+33"), QStringLiteral("🇫🇷 France")},
      {QStringLiteral("+49"), QStringLiteral("🇩🇪 Germany")},
      {QStringLiteral("+39"), QStringLiteral("🇮🇹 Italy")},
      {QStringLiteral("+34"), QStringLiteral("🇪🇸 Spain")},
      {QStringLiteral("+61"), QStringLiteral("🇦🇺 Australia")},
      {QStringLiteral("+27"), QStringLiteral("🇿🇦 South Africa")},
      {QStringLiteral("+55"), QStringLiteral("🇧🇷 Brazil")},
      {QStringLiteral("+52"), QStringLiteral("🇲🇽 Mexico")},
      {QStringLiteral("+7"), QStringLiteral("🇷🇺 Russia")},
      {QStringLiteral("+90"), QStringLiteral("🇹🇷 Turkey")},
  };
  return table;
}
