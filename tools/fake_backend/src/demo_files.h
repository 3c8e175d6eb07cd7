#pragma once

#include <QByteArray>
#include <QColor>
#include <QStringList>

// Small real files for the demo data, drawn at start. They need a
// QGuiApplication (fonts), as every program that uses the fake backend has.
namespace fake {

// A round picture with the initials on a coloured ground, as PNG.
QByteArray avatarPng(const QString& initials, const QColor& colour, int size = 256);
// A landscape-like picture (sky, hills, sun), as PNG.
QByteArray photoPng(int width = 640, int height = 400);
// A one-page PDF with a title and lines of text.
QByteArray documentPdf(const QString& title, const QStringList& lines);

}  // namespace fake
