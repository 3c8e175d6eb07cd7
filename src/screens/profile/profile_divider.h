#pragma once

#include <QColor>

class QFrame;
class QWidget;

// The thin line between the sections of the profile pages, in `colour`
// (the theme's divider colour when none is given).
QFrame* profileDivider(QWidget* parent, const QColor& colour = {});
