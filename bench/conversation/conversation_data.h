#pragma once

// A one-to-one conversation as the fake backend stores and serves it: the two
// people take turns, three messages in ten quote an earlier one, one in ten
// carries a file, and the texts mix short lines, links, emphasis, emoji,
// right-to-left script, several lines and now and then a text long enough to
// be cut behind "Read more". Messages are three minutes apart, so a long
// history spans many days and their date chips.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "backend_state.h"
#include "json_views.h"

namespace conversation_data {

struct Conversation {
  QString me;       // the signed-in user, whose messages are "mine"
  QString partner;  // the other side
  QByteArray page;  // the answer to one request for the newest `count` messages
};

inline QString textOf(int i) {
  switch (i % 8) {
    case 0: return QStringLiteral("Look at https://example.org/articles/%1 before we meet").arg(i);
    case 1: return QStringLiteral("Done 😀🎉 see you at %1 👍").arg(i % 12 + 1);
    case 2: return QStringLiteral("مرحبا، كيف حالك اليوم؟ الرسالة %1").arg(i);
    case 3: return QStringLiteral("First line of %1\nand a second one").arg(i);
    case 4: return QStringLiteral("That is *really* _good_ news, number %1").arg(i);
    case 5: return QStringLiteral("שלום, נתראה מחר בבוקר %1").arg(i);
    case 6:
      if (i % 48 == 6)
        return QStringLiteral("A long story %1: ").arg(i) +
               QStringLiteral(
                   "we walked along the river, talked about the plans for the summer and what the "
                   "children would like to do, then stopped for coffee near the old bridge. ")
                   .repeated(4);
      return QStringLiteral("Message %1 about tomorrow's plan").arg(i);
    default: return QStringLiteral("ok %1").arg(i);
  }
}

// `count` messages, the newest an hour ago; the page holds all of them.
inline Conversation make(int count) {
  fake::BackendState state;
  fake::User me;
  me.firstName = QStringLiteral("Ravi");
  me.lastName = QStringLiteral("Kumar");
  fake::User partner;
  partner.firstName = QStringLiteral("Ann");
  partner.lastName = QStringLiteral("Lee");
  me.mobileNo = QStringLiteral("9123456780");
  partner.mobileNo = QStringLiteral("9123456781");
  Conversation made{.me = state.users.add(me).id, .partner = state.users.add(partner).id, .page = {}};

  const qint64 step = 3 * 60'000;
  const qint64 last = QDateTime::currentMSecsSinceEpoch() - 3'600'000;
  QList<qint64> ids;
  ids.reserve(count);
  static const QStringList kFiles{QStringLiteral("report.pdf"), QStringLiteral("notes.docx"),
                                  QStringLiteral("photos.zip"), QStringLiteral("budget.xlsx")};
  for (int i = 0; i < count; ++i) {
    fake::Message m;
    const bool mine = i % 2 == 1;
    m.senderId = mine ? made.me : made.partner;
    m.receiverId = mine ? made.partner : made.me;
    m.text = textOf(i);
    m.sentMs = last - qint64(count - 1 - i) * step;
    m.deliveredMs = m.sentMs + 1000;
    if (i < count - 5) m.readMs = m.sentMs + 60'000;
    m.modified = i % 17 == 0;
    if (m.modified) m.modifiedMs = m.sentMs + 30'000;
    if (i % 10 == 7) {
      const QString name = kFiles.at((i / 10) % kFiles.size());
      m.type = QStringLiteral("DOCUMENT");
      m.fileName = QStringLiteral("%1-%2").arg(i).arg(name);
      m.filePath = QStringLiteral("/uploads/files/%1").arg(m.fileName);
      m.fileSize = 20'000 + qint64(i) * 37;
      m.fileMimeType = name.endsWith(QLatin1String(".pdf")) ? QStringLiteral("application/pdf")
                                                            : QStringLiteral("application/octet-stream");
      m.text = i % 20 == 7 ? QString() : QStringLiteral("The file for %1").arg(i);
    }
    if (i > 0 && i % 10 < 3) m.replyTo = ids.at(std::max(0, i - 1 - (i * 7919) % 50));
    ids.append(state.messages.append(m).id);
  }

  const fake::Conversation& conversation = state.messages.direct(made.me, made.partner);
  QJsonArray data;
  for (const fake::Message& message : conversation.page(count, 0))
    data.append(fake::messageJson(message, conversation, state));
  made.page =
      QJsonDocument(QJsonObject{{"success", true}, {"message", "Messages fetched successfully"}, {"data", data}})
          .toJson(QJsonDocument::Compact);
  return made;
}

}  // namespace conversation_data
