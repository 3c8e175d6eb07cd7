/*
 * Draws and assembles small files in memory and hands each back as a byte array; nothing is
 * written to disk. Pictures are painted on a QImage and then encoded, while the PDF is painted
 * through a writer into a buffer. The word-processing and spreadsheet files are XML parts packed
 * by the one ZIP writer, which, like the WAV code, lays out its header fields with the
 * little-endian helpers. The only state kept between calls is the avatar cache, guarded by a
 * mutex. The ZIP time and the wallpaper's random seed are fixed, so neither depends on the moment
 * of the run.
 */
#include "demo_files.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <tuple>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace fake {
namespace {
// A quality of -1 leaves the choice to Qt's default for the format; only the JPEG caller sets its
// own.
QByteArray encoded(const QImage& image, const char* format, int quality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format, quality);
  return bytes;
}

// Only the low 16 bits are kept, so a larger value is cut without notice: 0x0800 becomes the bytes
// 00 08, and 0x10001 would become 01 00.
void appendLe16(QByteArray& bytes, quint32 value) {
  bytes.append(char(value & 0xff)).append(char((value >> 8) & 0xff));
}

// The low half goes first, so the ZIP signature 0x04034b50 comes out as 50 4b 03 04, which begins
// with the letters "PK".
void appendLe32(QByteArray& bytes, quint32 value) {
  appendLe16(bytes, value & 0xffff);
  appendLe16(bytes, value >> 16);
}

// The CRC-32 that ZIP requires, worked out bit by bit without a table, which is quick enough for
// small files. Empty data gives 0.
quint32 crc32Of(const QByteArray& data) {
  quint32 crc = 0xffffffffu;
  for (const char byte : data) {
    crc ^= quint8(byte);
    // The subtraction makes a mask: all ones when the lowest bit is set, zero otherwise, so the
    // polynomial is mixed in without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The declaration has to be the very first bytes of a part, so callers append further content only
// after this call.
QByteArray xml(const char* body) {
  return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body;
}

// HTML escaping serves for XML here because it produces just &lt;, &gt;, &amp; and &quot;, all of
// which XML predefines. The quote matters for the sheet name, which stands inside an attribute.
QString escapedXml(const QString& text) { return text.toHtmlEscaped(); }
}  // namespace

QByteArray avatarPng(const QString& initials, const QColor& colour, int size) {
  // The alpha channel keeps the corners outside the circle transparent and lets its smoothed edge
  // blend with whatever lies behind.
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(image.rect());
  QFont font = painter.font();
  // Two fifths of the picture's height leave room for two letters: 102 pixels at size 256, 38 at
  // size 96.
  font.setPixelSize(size * 2 / 5);
  font.setBold(true);
  painter.setFont(font);
  // Text is drawn with the pen, which was switched off above so that the circle got no outline.
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, initials);
  painter.end();
  return encoded(image, "PNG");
}

QByteArray cachedAvatarPng(const QString& initials, const QColor& colour, int size) {
  // Tests load the demo data for every case; drawing each picture once keeps that quick.
  static std::mutex guard;
  // The key holds the colour with its alpha, so two colours that differ only in opacity get
  // separate pictures. Entries stay until the process ends.
  static std::map<std::tuple<QString, QRgb, int>, QByteArray> drawn;
  // Held while drawing too, so a second thread asking for the same picture waits for the finished
  // bytes and can't see the empty entry that try_emplace has just made.
  const std::lock_guard lock(guard);
  auto [it, made] = drawn.try_emplace({initials, colour.rgba(), size});
  if (made) it->second = avatarPng(initials, colour, size);
  return it->second;
}

QByteArray solidPng(int width, int height, const QColor& colour) {
  // Not premultiplied, unlike the avatar: a nearly transparent colour would otherwise lose
  // precision in its red, green and blue.
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return encoded(image, "PNG");
}

QByteArray wallpaperPng(int size) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 3));
  painter.setBrush(Qt::NoBrush);
  // A fixed seed gives the same scatter of shapes on every run.
  QRandomGenerator random(42);
  const int cell = size / 6;
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 6; ++column) {
      // The random shift is less than a third of a cell, which keeps each shape inside its own
      // cell. At size 600 a cell is 100 wide, the shift at most 32 and a bubble 55 wide, so it
      // ends by 87.
      const QPointF at(column * cell + random.bounded(cell / 3), row * cell + random.bounded(cell / 3));
      if ((row + column) % 2 == 0)
        painter.drawRoundedRect(QRectF(at, QSizeF(cell * 0.55, cell * 0.35)), 12, 12);
      else
        painter.drawEllipse(at + QPointF(cell / 3.0, cell / 3.0), cell / 10.0, cell / 10.0);
    }
  painter.end();
  return encoded(image, "PNG");
}

QByteArray photoPng(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(0x4f, 0x9d, 0xe8));
  sky.setColorAt(1, QColor(0xf6, 0xd3, 0x65));
  // A new QImage holds undefined pixels; this fill over the whole area gives each of them a value
  // before the rest is painted.
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xff, 0xe0, 0x82));
  painter.drawEllipse(QPointF(width * 0.75, height * 0.3), height * 0.12, height * 0.12);
  QPainterPath hills;
  // The outline starts in the lower left corner, runs over two curves that meet at 70 % of the
  // width, and is closed along the bottom edge.
  hills.moveTo(0, height);
  hills.cubicTo(width * 0.25, height * 0.45, width * 0.5, height * 0.95, width * 0.7, height * 0.6);
  hills.cubicTo(width * 0.85, height * 0.4, width, height * 0.7, width, height);
  hills.closeSubpath();
  painter.setBrush(QColor(0x3a, 0x7d, 0x44));
  painter.drawPath(hills);
  painter.end();
  return encoded(image, "PNG");
}

QByteArray photoJpg(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height * 0.6);
  sky.setColorAt(0, QColor(0x2c, 0x3e, 0x7a));
  sky.setColorAt(1, QColor(0xf5, 0x8a, 0x4b));
  painter.fillRect(QRectF(0, 0, width, height * 0.6), sky);
  painter.fillRect(QRectF(0, height * 0.6, width, height * 0.4), QColor(0x1d, 0x4e, 0x6f));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xff, 0xc8, 0x57));
  // Centred on the horizon and painted after the sea, so that the lower half of the disc stays
  // visible.
  painter.drawEllipse(QPointF(width * 0.5, height * 0.6), height * 0.14, height * 0.14);
  painter.setBrush(QColor(0xff, 0xc8, 0x57, 90));
  // The reflection: each band starts 1 % further right and is 2 % narrower, so all stay centred.
  // The first spans 42 to 58 % of the width, the last 47 to 53 %.
  for (int band = 0; band < 6; ++band)
    painter.drawRect(QRectF(width * (0.42 + band * 0.01), height * (0.63 + band * 0.05), width * (0.16 - band * 0.02),
                            height * 0.015));
  painter.end();
  return encoded(image, "JPG", 85);
}

QByteArray documentPdf(const QString& title, const QStringList& lines) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(title);
  // At 72 dots per inch one unit is one point, so the positions and font sizes below are in
  // points. Resolution and page size are set before the painter starts on the page.
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  QFont font = painter.font();
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QPointF(40, 60), title);
  font.setPixelSize(12);
  font.setBold(false);
  painter.setFont(font);
  qreal y = 100;
  // There is no page break, so the list has to be short enough for one page: the lines start at
  // 100 and go down 18 points each.
  for (const QString& line : lines) {
    painter.drawText(QPointF(40, y), line);
    y += 18;
  }
  // Ending the painter completes the PDF in the buffer; before this the bytes are not a readable
  // document.
  painter.end();
  return bytes;
}

// Writes each file behind a local header and collects the matching directory records on the side,
// to be appended once all offsets are known. Order is kept and duplicate names are not looked for.
// No entries at all give just the 22-byte end record, which is a valid empty archive.
QByteArray zipArchive(const std::vector<std::pair<QString, QByteArray>>& entries) {
  // A fixed time (1 June 2026, 12:00) in MS-DOS form keeps the bytes the same on every run.
  constexpr quint32 kDosTime = 12u << 11;
  // The year since 1980 sits above four bits of month and five of day: 46, 6 and 1 give 0x5cc1.
  constexpr quint32 kDosDate = ((2026u - 1980u) << 9) | (6u << 5) | 1u;
  QByteArray archive;
  QByteArray directory;
  for (const auto& [name, data] : entries) {
    const QByteArray fileName = name.toUtf8();
    const quint32 crc = crc32Of(data);
    // Taken before the header is appended, because the directory must point at the header and not
    // at the data. After a first entry with a 5-byte name and 10 bytes of data the next offset is
    // 30 + 5 + 10 = 45.
    const quint32 offset = quint32(archive.size());
    // These 26 bytes are the same in the local header and in the directory record, so one function
    // keeps both in step. The order of the fields is set by the format.
    const auto common = [&](QByteArray& out) {
      appendLe16(out, 20);      // version needed: 2.0
      appendLe16(out, 0x0800);  // names in UTF-8
      appendLe16(out, 0);       // stored
      appendLe16(out, kDosTime);
      appendLe16(out, kDosDate);
      appendLe32(out, crc);
      // Compressed and full size are equal because the data is stored as it is.
      appendLe32(out, quint32(data.size()));
      appendLe32(out, quint32(data.size()));
      // Counted in UTF-8 bytes, not characters; readers use it to find where the data begins.
      appendLe16(out, quint32(fileName.size()));
      appendLe16(out, 0);  // no extra field
    };
    appendLe32(archive, 0x04034b50);
    common(archive);
    archive.append(fileName).append(data);

    appendLe32(directory, 0x02014b50);
    appendLe16(directory, 20);  // made by: 2.0
    common(directory);
    appendLe16(directory, 0);  // no comment
    appendLe16(directory, 0);  // disk 0
    appendLe16(directory, 0);  // internal attributes
    appendLe32(directory, 0);  // external attributes
    appendLe32(directory, offset);
    directory.append(fileName);
  }
  const quint32 directoryOffset = quint32(archive.size());
  archive.append(directory);
  // The end record, from which readers find the directory. Its counts have 16 bits and its size
  // and offset 32, which limits an archive to 65,535 entries and 4 GiB.
  appendLe32(archive, 0x06054b50);
  appendLe16(archive, 0);
  appendLe16(archive, 0);
  appendLe16(archive, quint32(entries.size()));
  appendLe16(archive, quint32(entries.size()));
  appendLe32(archive, quint32(directory.size()));
  appendLe32(archive, directoryOffset);
  appendLe16(archive, 0);
  return archive;
}

// Builds the least a package needs: the content types, a relationship that leads to the main part,
// and that part. The names in all three have to agree. The preserve attribute keeps spaces at the
// ends of a paragraph.
QByteArray wordDocument(const QStringList& paragraphs) {
  QString body;
  for (const QString& paragraph : paragraphs)
    body += QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">%1</w:t></w:r></w:p>").arg(escapedXml(paragraph));
  return zipArchive(
      {{QStringLiteral("[Content_Types].xml"),
        xml("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>")},
       {QStringLiteral("_rels/.rels"),
        xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>")},
       {QStringLiteral("word/document.xml"),
        xml("<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>") +
            body.toUtf8() + "</w:body></w:document>"}});
}

// The same package form with one step more: the root relationship leads to the workbook, and the
// workbook's own relationships lead to the sheet. The sheet's r:id must equal the Id there, rId1.
QByteArray spreadsheet(const QString& sheetName, const std::vector<std::pair<QString, int>>& rows) {
  QString cells;
  int row = 1;
  for (const auto& [label, amount] : rows) {
    // Cell names count from 1, so the first pair fills A1 and B1. Inline strings keep the labels
    // within the sheet and spare a separate part for shared strings.
    cells += QStringLiteral(
                 "<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>%2</t></is></c>"
                 "<c r=\"B%1\"><v>%3</v></c></row>")
                 .arg(row)
                 .arg(escapedXml(label))
                 .arg(amount);
    ++row;
  }
  const QByteArray workbook =
      xml("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>") +
      QStringLiteral("<sheet name=\"%1\" sheetId=\"1\" r:id=\"rId1\"/>").arg(escapedXml(sheetName)).toUtf8() +
      "</sheets></workbook>";
  return zipArchive(
      {{QStringLiteral("[Content_Types].xml"),
        xml("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "</Types>")},
       {QStringLiteral("_rels/.rels"),
        xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"xl/workbook.xml\"/></Relationships>")},
       {QStringLiteral("xl/workbook.xml"), workbook},
       {QStringLiteral("xl/_rels/workbook.xml.rels"),
        xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/sheet1.xml\"/></Relationships>")},
       {QStringLiteral("xl/worksheets/sheet1.xml"),
        xml("<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>") +
            cells.toUtf8() + "</sheetData></worksheet>"}});
}

QByteArray toneWav(int hertz) {
  constexpr int kRate = 8000;
  QByteArray samples;
  samples.reserve(kRate * 2);
  for (int i = 0; i < kRate; ++i) {
    // Rises over the first 400 samples, a twentieth of a second, and falls likewise at the end, so
    // that the tone does not click.
    const double fade = std::min(1.0, std::min(i, kRate - i) / 400.0);
    // The product starts with a double, so the division by the rate keeps its fraction. The peak
    // of 6000 is well below the 16-bit limit of 32,767.
    appendLe16(samples, quint16(qint16(std::lround(6000 * fade * std::sin(2 * std::numbers::pi * hertz * i / kRate)))));
  }
  QByteArray wav("RIFF");
  // Counts what follows this field: 36 bytes of header and 16,000 of samples make 16,036, in a
  // file of 16,044.
  appendLe32(wav, quint32(36 + samples.size()));
  wav.append("WAVEfmt ");
  appendLe32(wav, 16);
  appendLe16(wav, 1);  // PCM
  appendLe16(wav, 1);  // mono
  appendLe32(wav, kRate);
  // Bytes per second; the next two fields give the bytes per sample and the bits per sample.
  appendLe32(wav, kRate * 2);
  appendLe16(wav, 2);
  appendLe16(wav, 16);
  wav.append("data");
  appendLe32(wav, quint32(samples.size()));
  return wav + samples;
}

}  // namespace fake
