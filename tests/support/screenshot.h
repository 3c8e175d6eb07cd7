#pragma once

#include <QString>

class QWidget;

// Grabs `widget` into <build>/screenshots/<name>.png and returns the file's path,
// so a person can look at what the test showed.
QString saveScreenshot(QWidget* widget, const QString& name);
