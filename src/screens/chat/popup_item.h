#pragma once

#include <QColor>
#include <QString>

class QAction;
class QMenu;

// One entry of the conversation's menus (the app bar's, and the floating menu
// beside a selected message): the icon, a 10-pixel gap and the label in its
// own colour, 48 high. The action carries `value` as its data and `label` as
// its text; the row widget is named "popupItem" and its label "popupItemLabel".
QAction* addPopupItem(QMenu* menu, const QString& value, const QString& icon, const QString& label,
                      const QColor& iconColour, const QColor& labelColour, double labelPixelSize);
