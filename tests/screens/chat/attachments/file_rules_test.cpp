// The pure rules of attachments and downloads: extensions, message kinds,
// preview choice, the names files are uploaded, saved and shared under, and
// the upload's form fields.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "files/attachment_rules.h"
#include "files/download_names.h"

namespace {

// One row of the table below: a file name and what the rules must answer for it. The expected
// extension is lower case and has no dot, and it is empty when the name has none.
struct NameCase {
  const char* name;
  const char* extension;
  const char* messageType;
  bool imagePreview;
};

}  // namespace

TEST(AttachmentRules, KindAndPreviewFollowTheExtension) {
  // The rows cover upper-case endings and the places where a dot does not start an extension. In
  // "archive.tar.gz" the last dot counts, so the answer is "gz". "README" has no dot, ".png" is
  // all stem, and "name." has nothing after its dot, so these three give an empty extension and
  // fall back to DOCUMENT. HEIC shows that the two image rules differ: it is sent as IMAGE but
  // gets no picture preview, while GIF and BMP are sent as DOCUMENT.
  const NameCase cases[] = {
      {"photo.jpg", "jpg", "IMAGE", true},      {"photo.JPEG", "jpeg", "IMAGE", true},
      {"SHOT.PNG", "png", "IMAGE", true},       {"sticker.webp", "webp", "IMAGE", true},
      {"scan.heic", "heic", "IMAGE", false},    {"anim.gif", "gif", "DOCUMENT", false},
      {"old.bmp", "bmp", "DOCUMENT", false},    {"song.mp3", "mp3", "AUDIO", false},
      {"memo.M4A", "m4a", "AUDIO", false},      {"take.wav", "wav", "AUDIO", false},
      {"clip.mp4", "mp4", "VIDEO", false},      {"clip.mov", "mov", "VIDEO", false},
      {"report.pdf", "pdf", "DOCUMENT", false}, {"archive.tar.gz", "gz", "DOCUMENT", false},
      {"README", "", "DOCUMENT", false},        {".png", "", "DOCUMENT", false},
      {"name.", "", "DOCUMENT", false},
  };
  for (const NameCase& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(attachment_rules::extensionOf(name), QString::fromUtf8(c.extension)) << c.name;
    EXPECT_EQ(attachment_rules::uploadMessageType(name), QString::fromUtf8(c.messageType)) << c.name;
    EXPECT_EQ(attachment_rules::showsImagePreview(name), c.imagePreview) << c.name;
  }
  // The comparison includes the order of the list. HEIC belongs here although it uploads as IMAGE,
  // so a HEIC file can be picked as a document.
  EXPECT_EQ(attachment_rules::documentFilter(), (QStringList{"pdf", "doc", "docx", "heic"}));
}

TEST(AttachmentRules, AnUploadIsNamedByTheFilesOwnNameOnEverySeparator) {
  // Both slashes separate on every platform, even mixed in one path, so "a\b.pdf" inside a Unix
  // folder becomes "b.pdf". Separators at the end are dropped before the last part is taken: a
  // path ending in "folder" and two backslashes still gives "folder", not an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/asha/Documents/report.pdf", "report.pdf"},
      {"C:\\Users\\asha\\report.pdf", "report.pdf"},
      {"C:\\Users/asha\\mixed/report.pdf", "report.pdf"},
      {"/home/asha/a\\b.pdf", "b.pdf"},
      {"/home/asha/folder/", "folder"},
      {"C:\\data\\folder\\\\", "folder"},
      {"plain.txt", "plain.txt"},
  };
  for (const auto& [path, name] : cases)
    EXPECT_EQ(attachment_rules::uploadFileName(QString::fromUtf8(path)), QString::fromUtf8(name)) << path;
}

TEST(AttachmentRules, UploadFieldsKeepTheirOrderForEitherKindOfChat) {
  // Starts as a one-to-one upload with neither caption nor reply. The same description is changed
  // further down, so the sender and the file name carry over into the group case.
  attachment_rules::UploadDescription upload{.senderId = "u1",
                                             .chatId = "c9",
                                             .chatType = ChatType::USER,
                                             .caption = "",
                                             .fileName = "a.PNG",
                                             .replyToMessageId = std::nullopt};
  // An empty caption is replaced by the file name, so MessageText is "a.PNG". The id that does not
  // apply is sent as an empty field, here GroupId, but a missing reply leaves its field out
  // altogether.
  const ApiClient::Fields oneToOne = {
      {"SenderId", "u1"}, {"MessageText", "a.PNG"}, {"MessageType", "IMAGE"}, {"ReceiverId", "c9"}, {"GroupId", ""}};
  EXPECT_EQ(attachment_rules::uploadFields(upload), oneToOne);

  upload.chatType = ChatType::GROUP;
  upload.caption = "look";
  // This id is beyond the range of 32 bits, so it reaches the form unchanged only if it stays a
  // 64-bit number until it is written as text.
  upload.replyToMessageId = 1234567890123;
  // For a group the two id fields change places: GroupId comes first with the chat's id and
  // ReceiverId follows empty. The reply id comes last.
  const ApiClient::Fields group = {{"SenderId", "u1"}, {"MessageText", "look"}, {"MessageType", "IMAGE"},
                                   {"GroupId", "c9"},  {"ReceiverId", ""},      {"ReplyToMessageId", "1234567890123"}};
  EXPECT_EQ(attachment_rules::uploadFields(upload), group);
}

TEST(DownloadNames, ANameFromTheServiceIsReducedToItsLastComponent) {
  // A name from the service with the names it must be saved and shared under. `card` is the
  // extension handed to downloadFileName for a name that has none; shareFileName takes no such
  // argument, so its result can lack an extension.
  struct Case {
    std::optional<QString> fileName;
    const char* card;
    const char* download;
    const char* share;
  };
  // "../../etc/passwd" shrinks to "passwd"; having no extension, it is saved with the card's in
  // lower case, as "passwd.file", and shared as it is. Names with no usable last part ("folder/",
  // "..", ".", empty or missing) become "file_" and the number passed in. The card's text is
  // filtered too: "a/b.c" gives "abc", sixteen letters are cut to ten, and "../.." leaves nothing,
  // so no dot is added either.
  const Case cases[] = {
      {"report.pdf", "PDF", "report.pdf", "report.pdf"},
      {"../../etc/passwd", "FILE", "passwd.file", "passwd"},
      {"..\\..\\Windows\\evil.exe", "EXE", "evil.exe", "evil.exe"},
      {"C:\\Users\\x\\notes.txt", "TXT", "notes.txt", "notes.txt"},
      {"folder/", "PDF", "file_1700000000000.pdf", "file_1700000000000"},
      {"..", "PDF", "file_1700000000000.pdf", "file_1700000000000"},
      {".", "PDF", "file_1700000000000.pdf", "file_1700000000000"},
      {"", "PDF", "file_1700000000000.pdf", "file_1700000000000"},
      {std::nullopt, "PDF", "file_1700000000000.pdf", "file_1700000000000"},
      {"scan", "JPEG", "scan.jpeg", "scan"},
      {"scan", "a/b.c", "scan.abc", "scan"},
      {"scan", "ABCDEFGHIJKLMNOP", "scan.abcdefghij", "scan"},
      {"scan", "../..", "scan", "scan"},
      {"line\nbreak", "", "line_break", "line_break"},
  };
  for (const Case& c : cases) {
    // Gives the row without a name a label of its own in a failure message, so it can be told from
    // the row with an empty name.
    const QString label = c.fileName.value_or(QStringLiteral("<none>"));
    EXPECT_EQ(download_names::downloadFileName(c.fileName, 1700000000000, QString::fromUtf8(c.card)),
              QString::fromUtf8(c.download))
        << label.toStdString();
    EXPECT_EQ(download_names::shareFileName(c.fileName, 1700000000000), QString::fromUtf8(c.share))
        << label.toStdString();
  }
}

TEST(DownloadNames, TheCardExtensionComesFromTheNameTheAddressOrTheKind) {
  // The sources are tried in order: the name, then the address, then the message kind, with FILE
  // as the last resort. A dot in a folder does not count: "../v1.2/scan" has no extension, so JPEG
  // comes from the address. "ends." does have a dot, and its empty extension is the answer without
  // a look at the other sources.
  const std::pair<messageModel, const char*> cases[] = {
      {messageModel{.fileName = "a.b.Pdf"}, "PDF"},
      {messageModel{.fileName = "ends."}, ""},
      {messageModel{.fileName = "../v1.2/scan", .filePath = "/files/chat/1-scan.jpeg"}, "JPEG"},
      {messageModel{.fileName = "scan", .filePath = "/files/chat/1-scan.jpeg"}, "JPEG"},
      {messageModel{.fileName = "scan", .filePath = "/files/chat/1-scan"}, "FILE"},
      {messageModel{.messageType = "IMAGE", .fileName = "scan"}, "IMAGE"},
      {messageModel{.messageType = "audio", .fileName = "memo"}, "AUDIO"},
  };
  for (const auto& [message, extension] : cases)
    EXPECT_EQ(download_names::fileCardExtension(message), QString::fromUtf8(extension))
        << message.fileName.value_or("").toStdString();
}

TEST(DownloadNames, AFreeNameNeverReplacesAFileOrOneInUse) {
  // The number goes before the last extension, so "archive.tar.gz" becomes "archive.tar (2).gz". A
  // leading dot does not start an extension, which is why ".bashrc" gets its number at the end.
  const std::pair<const char*, const char*> numbered[] = {{"a.pdf", "a (2).pdf"},
                                                          {"archive.tar.gz", "archive.tar (2).gz"},
                                                          {"README", "README (2)"},
                                                          {".bashrc", ".bashrc (2)"}};
  for (const auto& [name, expected] : numbered)
    EXPECT_EQ(download_names::numberedName(QString::fromUtf8(name), 2), QString::fromUtf8(expected));

  QTemporaryDir folder;
  const QDir dir(folder.path());
  // A name nobody has taken comes back without a number.
  EXPECT_EQ(download_names::freePathIn(folder.path(), "a.pdf"), dir.filePath("a.pdf"));
  // Opening for writing creates the empty files. With the plain name and number 1 both taken, the
  // search has to go on to 2.
  for (const char* taken : {"a.pdf", "a (1).pdf"}) {
    QFile file(dir.filePath(QString::fromUtf8(taken)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(download_names::freePathIn(folder.path(), "a.pdf"), dir.filePath("a (2).pdf"));
  // This path is not on disk, yet the callback reports it as in use, as for a download that has a
  // name but no file so far. The search must respect both, so it moves on to 3.
  const QString promised = dir.filePath("a (2).pdf");
  EXPECT_EQ(download_names::freePathIn(folder.path(), "a.pdf", [&](const QString& path) { return path == promised; }),
            dir.filePath("a (3).pdf"));
  // A dangling link is a name in use too.
  ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("b.pdf")));
  // QFile::exists follows a link and answers false when the target is missing, so that check alone
  // would hand out "b.pdf" again.
  EXPECT_EQ(download_names::freePathIn(folder.path(), "b.pdf"), dir.filePath("b (1).pdf"));
}

TEST(DownloadNames, SavedPicturesAreNamedAfterTheirTitleInOneComponent) {
  // Each separator, reserved character or control character becomes one underscore, so the length
  // stays the same. Unlike a name from the service, a title is not cut to its last part:
  // "../../etc/passwd" keeps its dots but loses its slashes, which leaves one component. An empty
  // title gives just ".jpg".
  const std::pair<const char*, const char*> cases[] = {
      {"Priya Nair", "Priya Nair.jpg"},
      {"AC/DC fans", "AC_DC fans.jpg"},
      {R"(a\b:c*d?e"f<g>h|i)", "a_b_c_d_e_f_g_h_i.jpg"},
      {"../../etc/passwd", ".._.._etc_passwd.jpg"},
      {"line\nbreak\ttab", "line_break_tab.jpg"},
      {"", ".jpg"},
  };
  for (const auto& [title, name] : cases)
    EXPECT_EQ(download_names::pictureFileName(QString::fromUtf8(title)), QString::fromUtf8(name)) << title;
}

// Invisible format characters would make a name read as another: a file
// called "\u202Egpj.exe" shows as "exe.jpg". Every name a file gets drops them.
TEST(DownloadNames, InvisibleFormatCharactersNeverReachAFilesName) {
  // The last row fixes the order of the steps. Once the mark between the two dots is dropped, ".."
  // remains, which is no file name, so the result is empty. A check for ".." made before the marks
  // are dropped would let it through.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("\u202Egpj.exe"), QStringLiteral("gpj.exe")},
      {QStringLiteral("a\u200Eb\u200Fc\u202Ad\u202Be\u202Cf\u202Dg.pdf"), QStringLiteral("abcdefg.pdf")},
      {QStringLiteral("\u2066x\u2067y\u2068z\u2069.txt"), QStringLiteral("xyz.txt")},
      {QStringLiteral("zero\u200Bwidth\uFEFF\u00AD.doc"), QStringLiteral("zerowidth.doc")},
      // A tag character lies outside the basic plane.
      {QString::fromUcs4(U"flag\U000E0067.png"), QStringLiteral("flag.png")},
      {QStringLiteral(".\u200E."), QString()},
  };
  for (const auto& [given, kept] : cases) {
    EXPECT_EQ(download_names::lastComponent(given), kept) << given.toStdString();
    // An empty component makes downloadFileName fall back to "file_", the number 1 and the card's
    // extension. The other names have extensions of their own, so PDF is not added to them.
    const QString expectedDownload = kept.isEmpty() ? QStringLiteral("file_1.pdf") : kept;
    EXPECT_EQ(download_names::downloadFileName(given, 1, QStringLiteral("PDF")), expectedDownload);
  }
  EXPECT_EQ(download_names::pictureFileName(QStringLiteral("\u202Egnp.exe")), QStringLiteral("gnp.exe.jpg"));
  EXPECT_EQ(download_names::fileCardExtension(messageModel{.fileName = QStringLiteral("\u202Egpj.exe")}),
            QStringLiteral("EXE"));
  // Shown, a name is isolated and holds no controls of its own, so it can
  // neither reverse itself nor the text around it.
  EXPECT_EQ(download_names::shownName(QStringLiteral("\u202Egpj.exe")), QStringLiteral("\u2068gpj.exe\u2069"));
  // U+2069 closes an isolate. Left inside the name, it would end the surrounding pair early and
  // let the rest of the name affect the text around it.
  EXPECT_EQ(download_names::shownName(QStringLiteral("a\u2069b")), QStringLiteral("\u2068ab\u2069"));
}

// 255 bytes of UTF-8 is the longest name the file systems here take: a longer
// one is cut in its stem, at a grapheme boundary, keeping the extension, and
// the numbered names of a second copy fit as well.
TEST(DownloadNames, ANameTooLongToSaveIsShortenedInItsStem) {
  // 304 bytes in all. The extension takes 4 of the 255 allowed, which leaves 251 for the stem.
  const QString ascii = QString(300, u'a') + QStringLiteral(".pdf");
  EXPECT_EQ(download_names::downloadFileName(ascii, 1, QStringLiteral("PDF")), QString(251, u'a') + ".pdf");
  // "é" as e and a combining accent: two code points, three bytes, one grapheme.
  const QString accented = QString(QStringLiteral("e\u0301")).repeated(100) + QStringLiteral(".txt");
  const QString fitted = download_names::lastComponent(accented);
  // With 251 bytes for the stem and 3 per grapheme, 83 fit (249 bytes) and an 84th would need 252.
  // The result is 253 bytes long, since the cut may not fall between the letter and its accent.
  EXPECT_EQ(fitted, QString(QStringLiteral("e\u0301")).repeated(83) + ".txt");
  EXPECT_LE(fitted.toUtf8().size(), 255);
  // Emoji of four bytes each are never split in half.
  const QString emoji = QString::fromUcs4(U"\U0001F600").repeated(70) + QStringLiteral(".png");
  // 62 emoji take 248 of the 251 bytes; a 63rd would need 252.
  EXPECT_EQ(download_names::lastComponent(emoji), QString::fromUcs4(U"\U0001F600").repeated(62) + ".png");
  // An extension that leaves no room for a stem is cut with the rest.
  const QString hugeExtension = QStringLiteral("x.") + QString(300, u'e');
  EXPECT_EQ(download_names::lastComponent(hugeExtension), QStringLiteral("x.") + QString(253, u'e'));
  EXPECT_EQ(download_names::pictureFileName(QString(300, u'p')), QString(251, u'p') + ".jpg");

  QTemporaryDir folder;
  const QDir dir(folder.path());
  // The full 304-byte name is passed in, so freePathIn has to shorten it by itself.
  const QString first = download_names::freePathIn(folder.path(), ascii);
  EXPECT_EQ(first, dir.filePath(QString(251, u'a') + ".pdf"));
  QFile taken(first);
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  const QString second = download_names::freePathIn(folder.path(), ascii);
  // " (1)" needs 4 more bytes, so the stem drops from 251 to 247 and the name is again 247 + 4 + 4
  // = 255 bytes. Adding the number after the cut would make 259.
  EXPECT_EQ(second, dir.filePath(QString(247, u'a') + " (1).pdf"));
  // Creating the file shows that the file system really accepts a name of this length.
  QFile written(second);
  EXPECT_TRUE(written.open(QIODevice::WriteOnly)) << written.errorString().toStdString();
}
