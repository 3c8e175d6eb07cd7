#pragma once

#include <QByteArrayView>

// The icon font the application is built with: the icons its sources name,
// cut from the system's Material Icons (look/icon_font_subset.py). Empty when
// the build machine could not cut it; the system's whole font is used then.
QByteArrayView shippedIconFont();
