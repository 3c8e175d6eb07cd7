/*
 * Defines the font accessor with an empty view, carrying no font bytes.
 */
#include "look/icon_font_data.h"

QByteArrayView shippedIconFont() { return {}; }
