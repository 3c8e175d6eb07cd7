#pragma once

#include <QStringList>

class QWidget;

// Texts that would change what a label shows if it were read as markup.
inline const QString kBoldMarkup = QStringLiteral("<b>Bold</b>");
inline const QString kPictureMarkup = QStringLiteral("<img src=\"file:///etc/passwd\">");
inline const QString kLinkMarkup = QStringLiteral("<a href=\"https://evil.example\">link</a>");

// The labels in `root` (itself included) whose text holds markup and which
// Qt may read as rich text: their format is not plain text. Each is given as
// its text, so a failure names it.
QStringList labelsReadingMarkup(const QWidget* root);
