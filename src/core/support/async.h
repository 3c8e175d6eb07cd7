#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

// Starts `task` without waiting for it. A failure that escapes it is logged as
// an unhandled failure of `what` and ends nothing else.
void startDetached(QCoro::Task<> task, const QString& what);
