#pragma once

#include <QString>

// `text` as one isolated run of the bidirectional algorithm (FSI … PDI), with
// the explicit embeddings, overrides and isolates it held removed: a text from
// outside (a file name, a message) then keeps its own direction without
// reordering the text around it, and cannot end the isolate early.
QString bidiIsolated(const QString& text);
