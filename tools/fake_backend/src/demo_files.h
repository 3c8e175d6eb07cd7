#pragma once

#include <utility>
#include <vector>

#include <QByteArray>
#include <QColor>
#include <QStringList>

// Small real files for the demo data, drawn at start. They need a
// QGuiApplication (fonts), as every program that uses the fake backend has.
namespace fake {

// A round picture with the initials on a coloured ground, as PNG.
QByteArray avatarPng(const QString& initials, const QColor& colour, int size = 256);
// The same, drawn once per process for each initials, colour and size.
QByteArray cachedAvatarPng(const QString& initials, const QColor& colour, int size);
// A picture of one colour (its alpha kept), as PNG.
QByteArray solidPng(int width, int height, const QColor& colour);
// A landscape-like picture (sky, hills, sun), as PNG.
QByteArray photoPng(int width = 640, int height = 400);
// A pattern of faint chat bubbles and dots to lie behind a conversation, as PNG.
QByteArray wallpaperPng(int size = 600);
// A sunset over the sea, as JPEG.
QByteArray photoJpg(int width = 800, int height = 533);
// A one-page PDF with a title and lines of text.
QByteArray documentPdf(const QString& title, const QStringList& lines);

// A ZIP archive of the named files, stored without compression.
QByteArray zipArchive(const std::vector<std::pair<QString, QByteArray>>& entries);
// A word-processing document (.docx) of one paragraph per line.
QByteArray wordDocument(const QStringList& paragraphs);
// A spreadsheet (.xlsx) of one sheet; the first column holds texts, the second numbers.
QByteArray spreadsheet(const QString& sheetName, const std::vector<std::pair<QString, int>>& rows);
// One second of a quiet tone, as 16-bit mono WAV.
QByteArray toneWav(int hertz = 440);

}  // namespace fake
