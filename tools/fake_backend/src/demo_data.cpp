/*
 * Fills a BackendState with a demo user, chat partners, groups, files, saved credentials and
 * devices. People come first, because their ids, kept in the order of the table, are what the
 * chats and groups refer to; the chat files follow, since messages point to them. Chats are then
 * written through ConversationWriter and given their read marks. Times count back from the state's
 * clock, and random choices use fixed seeds. A second loader runs the normal one and then puts
 * HTML markup into the texts.
 */
#include "demo_data.h"

#include <QRegularExpression>

#include "demo_files.h"
#include "demo_texts.h"
#include "demo_writer.h"

namespace fake {
namespace {
// Drawn stores an image and a thumbnail, None leaves both fields unset, and Broken sets a path for
// which no file is stored.
enum class Picture { Drawn, None, Broken };

// One row of the table below. The strings are read as UTF-8, and rows that leave out the picture
// get a drawn one.
struct Person {
  const char* firstName;
  const char* lastName;
  const char* mobile;
  const char* designation;
  QRgb colour;
  Picture picture = Picture::Drawn;
};

// The demo user first (id 1001), then the chat partners, then people found only by search.
enum Who {
  // The values index both kPeople and the id list built in loadDemoData, so a new person must be
  // inserted at the same place here and in the table.
  Aarav,
  Priya,
  Rohan,
  Sneha,
  Vikram,
  Ananya,
  Kabir,
  Meera,
  Layla,
  Arjun,
  Isha,
  Dev,
  Tara,
  Farhan,
  Zoya,
  Nikhil,
  Kavya,
  Sanjay,
  Updates,
  Anil,
  Omar,
  Riya,
  Aditya,
  NehaRao,
  RahulRao,
  SureshRao,
  KaranMehta,
  MeeraKrishnan,
  PoojaSharma,
  PeopleCount
};

// The mobile number identifies a person: the loaders look users up by it and the picture's file
// name is made from it, so it must be unique in the table.
const Person kPeople[] = {
    {"Aarav", "Sharma", kDemoMobile, "Senior Product Designer", 0x1e88e5},
    {"Priya", "Patel", kLongChatMobile, "Engineering Manager", 0xd81b60},
    {"Rohan", "Mehta", "9876543212", "Backend Developer", 0x43a047},
    {"Sneha", "Iyer", "9876543213", "QA Lead", 0x8e24aa},
    {"Vikram", "Singh", "9876543214", "Sales Director", 0xf4511e},
    {"Ananya", "Gupta", "9876543215", "Data Analyst", 0x00897b},
    {"Kabir", "Khan", "9123456780", "Consultant", 0x6d4c41},
    {"Meera", "Nair", "9988776655", "Intern", 0x546e7a, Picture::None},
    {"ليلى", "حداد", "9876543220", "Translator", 0xad1457},
    {"Arjun", "Reddy", "9876543221", "Mobile Developer", 0x3949ab},
    {"Isha", "Kapoor", "9876543222", "UX Researcher", 0xc0ca33},
    {"Dev", "Malhotra", "9876543223", "DevOps Engineer", 0x5e35b1},
    {"Tara", "Joshi", "9876543224", "Architect", 0x00acc1, Picture::None},
    {"Farhan", "Ali", "9876543225", "Support", 0x7cb342},
    {"Zoya", "Sheikh", "9876543226", "Marketing", 0xe53935},
    {"Nikhil", "Rao", "9876543227", "Finance", 0x039be5},
    {"Kavya", "Pillai", "9876543228", "Product Owner", 0xfb8c00},
    {"Sanjay", "Kulkarni", "9876543229", "Legal", 0x6d4c41, Picture::None},
    {"Tavelo Updates", "", "9000000001", "Announcements", 0x34b7f1},
    {"Anil Kumar", "Bhatt", "9876543230", "Chief Architect", 0x455a64},
    {"Omar", "Siddiqui", "9876543231", "Photographer", 0x8d6e63, Picture::Broken},
    {"Riya", "Desai", "9876543232", "Recruiter", 0xec407a},
    {"Aditya", "Verma", "9876543233", "Student", 0x26a69a, Picture::None},
    {"Neha", "Rao", "9812345601", "Designer", 0xab47bc},
    {"Rahul", "Rao", "9812345602", "Analyst", 0x5c6bc0, Picture::None},
    {"Suresh", "Rao", "9812345603", "Manager", 0x26c6da},
    {"Karan", "Mehta", "9812345604", "Sales", 0x9ccc65},
    {"Meera", "Krishnan", "9812345605", "Doctor", 0xffa726},
    {"Pooja", "Sharma", "9812345606", "Teacher", 0x8d6e63, Picture::None},
};
// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(kPeople) == PeopleCount);

// "Aarav" and "Sharma" give "AS". An empty last name adds nothing, so "Tavelo Updates" gives just
// "T".
QString initialsOf(const QString& first, const QString& last) { return (first.left(1) + last.left(1)).toUpper(); }

// A drawn picture with its letters, stored in `folder` as `fileName` and as its thumbnail.
struct StoredAvatar {
  // Both fields hold what the file store returned for the added file, ready to be put into a user
  // or a group.
  QString image;
  QString thumbnail;
};
StoredAvatar storeAvatar(BackendState& state, const QString& folder, const QString& fileName, const QString& letters,
                         QRgb colour) {
  // The same letters are drawn twice, at 256 and at 96, and the "thumb-" prefix keeps the two
  // names apart within the folder.
  return {state.files.add(folder, fileName, QStringLiteral("image/png"), cachedAvatarPng(letters, QColor(colour), 256)),
          state.files.add(folder, QStringLiteral("thumb-") + fileName, QStringLiteral("image/png"),
                          cachedAvatarPng(letters, QColor(colour), 96))};
}

User& addPerson(BackendState& state, const Person& person) {
  User user;
  user.firstName = QString::fromUtf8(person.firstName);
  user.lastName = QString::fromUtf8(person.lastName);
  user.mobileNo = QString::fromUtf8(person.mobile);
  user.countryCode = QString::fromUtf8(kDemoCountryCode);
  // Static, so the pattern is compiled once and not for each person.
  static const QRegularExpression latin(QStringLiteral("^[A-Za-z ]+$"));
  const QString mailName = latin.match(user.fullName()).hasMatch()
                               ? user.fullName().toLower().replace(QLatin1Char(' '), QLatin1Char('.'))
                               : user.mobileNo;
  user.email = mailName + QStringLiteral("@example.com");
  user.designation = QString::fromUtf8(person.designation);
  user.companyName = QStringLiteral("Tavelo Labs");
  user.about = QStringLiteral("Hey there! I am using Tavelo Chat.");
  user.birthDate = QStringLiteral("1992-04-18");
  const QString initials = initialsOf(user.firstName, user.lastName);
  const QString fileName = QString::fromUtf8(person.mobile) + QStringLiteral(".png");
  if (person.picture == Picture::Drawn) {
    const StoredAvatar avatar = storeAvatar(state, QStringLiteral("profile"), fileName, initials, person.colour);
    user.profileImage = avatar.image;
    user.profileThumbnail = avatar.thumbnail;
  } else if (person.picture == Picture::Broken) {
    // A picture the service lists but no longer serves (404).
    user.profileImage = QStringLiteral("/files/profile/missing-") + fileName;
    // Image and thumbnail share the one missing path, so both requests fail alike.
    user.profileThumbnail = user.profileImage;
  }
  return state.users.add(std::move(user));
}

void addApplications(BackendState& state, const QString& owner) {
  struct App {
    const char* name;
    const char* url;
    const char* letters;
    QRgb colour;
  };
  const App apps[] = {{"Tavelo HR Portal", "https://hr.tavelo.example/login", "HR", 0x3949ab},
                      {"Tavelo Mail", "https://mail.tavelo.example/signin", "M", 0xc62828},
                      {"Expense Tracker", "https://expenses.tavelo.example/auth", "E", 0x2e7d32}};
  // Filled in the order of apps, so ids[0] is the HR portal and ids[1] the mail. The third
  // application is left without a saved account.
  std::vector<qint64> ids;
  for (const App& app : apps) {
    const QString logo = state.files.add(
        QStringLiteral("logo"), QString::fromUtf8(app.letters) + QStringLiteral(".png"), QStringLiteral("image/png"),
        cachedAvatarPng(QString::fromUtf8(app.letters), QColor(app.colour), 128));
    // The leading 0 asks the vault to choose the id, which is read from the returned reference at
    // once.
    ids.push_back(
        state.credentials
            .addApplication({0, QString::fromUtf8(app.name), QString::fromUtf8(app.url), QStringLiteral("Web"), logo})
            .id);
  }
  state.credentials.save(
      {0, owner, ids[0], QStringLiteral("Work HR"), QStringLiteral("aarav.sharma"), QStringLiteral("Demo#Pass1")});
  state.credentials.save({0, owner, ids[1], QStringLiteral("Office mail"), QStringLiteral("aarav@tavelo.example"),
                          QStringLiteral("Mail+Pass 2")});
}

void addOtherDevices(BackendState& state, const QString& owner) {
  // The order of the entries decides their age, because the loop below makes each device four days
  // older than the one before.
  const DeviceInfo devices[] = {
      {QStringLiteral("pixel-8-a91f"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
       QStringLiteral("Google Pixel 8"), QStringLiteral("10.0.0.23"), QStringLiteral("fcm-demo-phone")},
      {QStringLiteral("web-chrome-77c2"), QStringLiteral("Chrome on Windows"), QStringLiteral("Web"),
       QStringLiteral("Chrome 126"), QStringLiteral("10.0.0.42"), QString()},
      // A second, older session of the phone (one card), and devices idle for weeks (inactive).
      {QStringLiteral("pixel-8-a91f"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
       QStringLiteral("Google Pixel 8"), QStringLiteral("10.0.0.23"), QStringLiteral("fcm-demo-phone")},
      {QStringLiteral("iphone-15-03be"), QStringLiteral("iPhone 15"), QStringLiteral("iOS"),
       QStringLiteral("Apple iPhone 15"), QStringLiteral("10.0.0.57"), QString()},
      {QStringLiteral("macbook-air-5d10"), QStringLiteral("MacBook Air"), QStringLiteral("Desktop"),
       QStringLiteral("MacBook Air M2"), QStringLiteral("10.0.0.61"), QString()}};
  qint64 daysAgo = 3;
  for (const DeviceInfo& device : devices) {
    // Signing in first creates a normal session, whose times are then moved into the past through
    // the pointer.
    Session* session = state.sessions.find(state.signIn(owner, device).sessionId);
    session->loginMs = state.nowMs() - daysAgo * kDayMs;
    // The logins lie 3, 7, 11, 15 and 19 days back. The first three sessions were last active 3, 7
    // and 11 hours ago. The last two count in days instead, so their last activity equals their
    // login.
    session->lastActivityMs = state.nowMs() - daysAgo * (daysAgo > 12 ? kDayMs : kHourMs);
    daysAgo += 4;
  }
}

// The long chat with Priya: more than a thousand messages over the months since
// the last spring change of the clocks, whose night it crosses, with every kind
// of message; the newest three, Priya's, are unread.
void writeLongChat(BackendState& state, const ChatFiles& files, const QStringList& ids) {
  constexpr int kMessages = 1200;
  const QString& me = ids[Aarav];
  const QString& priya = ids[Priya];
  const qint64 now = state.nowMs();
  const QDate dstDay = demoDaylightSavingDay(state.timeSource());
  const QDate today = QDateTime::fromMSecsSinceEpoch(now, Qt::UTC).date();
  // Two days before the change give the chat some history ahead of the special night.
  std::vector<QDate> before{dstDay.addDays(-2), dstDay.addDays(-1)};
  std::vector<QDate> after;
  // Starts the day after the change, because the day itself is covered by the fixed offsets below.
  for (QDate day = dstDay.addDays(1); day <= today; day = day.addDays(1)) {
    const qint64 back = day.daysTo(today);
    // Keeps the last 30 days, the first two after the change, and otherwise one day in seven: 35
    // days back is kept, 36 is not.
    if (back < 30 || dstDay.daysTo(day) <= 2 || back % 7 == 0) after.push_back(day);
  }
  // The night of the change, in UTC: from 00:30 CET (23:30 UTC the day before)
  // to 23:50 CEST (21:50 UTC), across the jump at 01:00 UTC.
  const qint64 dstMidnight = QDateTime(dstDay, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
  // Minutes from midnight UTC, in ascending order. 59 and 61 lie on either side of the jump, 01:59
  // and 03:01 on a local clock. Each offset takes the line at the same position in nightLines,
  // which needs at least as many entries.
  const qint64 nightOffsets[] = {-30, -8, 25, 50, 59, 61, 80, 405, 430, 600, 1280, 1310};
  const QStringList& nightLines = demo_texts::clockChange();

  // The fixed seed repeats the same draws on each run. The writer below has its own generator, so
  // the two do not disturb each other.
  QRandomGenerator random(20260329);
  const int dayMessages = kMessages - int(std::size(nightOffsets));
  // Shares out the 1188 messages left after the night's 12 by number of days. With 2 days before
  // and 64 after, 1188 * 2 / 66 gives 36 before and 1152 after.
  const int beforeCount = dayMessages * int(before.size()) / int(before.size() + after.size());
  std::vector<qint64> times = burstTimes(beforeCount, before, now, random);
  for (const qint64 offset : nightOffsets) times.push_back(dstMidnight + offset * kMinuteMs);
  // Has to be taken here, while the night's times are still the last ones in the list.
  const size_t nightStart = times.size() - std::size(nightOffsets);
  for (const qint64 time : burstTimes(dayMessages - beforeCount, after, now, random)) times.push_back(time);

  ConversationWriter writer(state, files, {}, 1);
  // Carried from message to message: by day the turn passes in two draws out of three, otherwise
  // the same person writes again. During the night the two alternate strictly.
  QString sender = me;
  for (size_t i = 0; i < times.size(); ++i) {
    const bool night = i >= nightStart && i < nightStart + std::size(nightOffsets);
    // True for the last three indices, 1197 to 1199 of 1200. Adding to i avoids subtracting from
    // an unsigned size.
    const bool unreadTail = i + 3 >= times.size();
    if (unreadTail)
      sender = priya;
    else if (night)
      sender = (i - nightStart) % 2 == 0 ? me : priya;
    else if (writer.random().bounded(3) != 0)
      sender = sender == me ? priya : me;
    const QString receiver = sender == me ? priya : me;
    if (night)
      writer.write(sender, receiver, times[i], MessageKind::Plain, nightLines[int(i - nightStart)], true);
    else
      writer.write(sender, receiver, times[i], scheduledKind(qint64(i)), {}, unreadTail);
  }
  // The 3 must match the length of the tail above, which is forced to come from Priya.
  setReadMarks(state, state.messages.direct(me, priya), me, {priya}, 3);
}

// What a small chat ends with.
enum class Ending { Text, File, Deleted };

// A plan for one chat, carried out by writeSmallChat. The people list needs at least one entry
// besides the demo user when there are messages to write.
struct SmallChat {
  QString groupId;     // for a group
  QStringList people;  // the demo user first, then the partner or the group's other members
  int count;
  qint64 lastAgoMs;
  int unread;
  Ending ending = Ending::Text;
  QString lastText;   // for Ending::Text; "" keeps an everyday line
  int fileIndex = 0;  // for Ending::File, into pictures then documents
};

void writeSmallChat(BackendState& state, const ChatFiles& files, const QString& me, const SmallChat& plan,
                    quint32 seed) {
  // Returns before a conversation is looked up or a writer is made.
  if (plan.count == 0) return;
  const bool group = !plan.groupId.isEmpty();
  const QStringList people = plan.people;
  ConversationWriter writer(state, files, plan.groupId, seed);
  // Gaps of 2 to 40 minutes back from the last message.
  std::vector<qint64> times(static_cast<size_t>(plan.count));
  // Times are filled from the end, so the last message lies exactly lastAgoMs back and the start
  // falls wherever the gaps lead.
  qint64 at = state.nowMs() - plan.lastAgoMs;
  for (int i = plan.count - 1; i >= 0; --i) {
    times[size_t(i)] = at;
    at -= (2 + writer.random().bounded(38)) * kMinuteMs;
  }
  // Unread messages have to come from others, and so does a closing file or deleted message. A
  // plan with 12 unread gives 12, a deleted ending without unread gives 1, and a text ending
  // without unread gives 0, leaving the sender to chance.
  const int othersAtEnd = std::max(plan.unread, plan.ending == Ending::Text ? 0 : 1);
  // Draws from index 1 upwards, because index 0 is the demo user. In a one-to-one chat that leaves
  // only the partner.
  const auto someoneElse = [&] { return people[1 + writer.random().bounded(int(people.size() - 1))]; };
  QString sender = me;
  for (int i = 0; i < plan.count; ++i) {
    const bool last = i == plan.count - 1;
    if (i >= plan.count - othersAtEnd)
      sender = someoneElse();
    else if (writer.random().bounded(3) != 0)
      sender = sender == me ? someoneElse() : me;
    // A group message has no single receiver. In a one-to-one chat it is whichever of the two did
    // not send.
    const QString receiver = group ? QString() : (sender == me ? people[1] : me);
    if (last && plan.ending == Ending::File) {
      const size_t pictures = files.pictures.size();
      // Pictures and documents are numbered as one sequence. With two pictures, index 4 means
      // documents[2].
      const size_t index = size_t(plan.fileIndex);
      writer.writeFile(sender, receiver, times[size_t(i)],
                       index < pictures ? files.pictures[index] : files.documents[index - pictures]);
    } else if (last) {
      // A deleted ending is first written like any other message and then deleted, so the chat
      // ends with a message that really existed.
      writer.write(sender, receiver, times[size_t(i)], MessageKind::Plain, plan.lastText, true);
      if (plan.ending == Ending::Deleted) writer.deleteLast();
    } else {
      // Replies fall on indices 4, 13, 22 and so on, which leaves four earlier messages before the
      // first one.
      writer.write(sender, receiver, times[size_t(i)], i % 9 == 4 ? MessageKind::Reply : MessageKind::Plain);
    }
  }
  Conversation& conversation = group ? state.messages.group(plan.groupId) : state.messages.direct(me, people[1]);
  // Passes the same unread count that set the run of senders at the end, so those messages are all
  // from others.
  setReadMarks(state, conversation, me, people.mid(1), plan.unread);
}

// The Tavelo Updates account only announces: 260 messages, 250 of them unread.
void writeAnnouncements(BackendState& state, const ChatFiles& files, const QString& me, const QString& updates) {
  constexpr int kCount = 260;
  ConversationWriter writer(state, files, {}, 7);
  const qint64 last = state.nowMs() - 3 * kHourMs;
  for (int i = 0; i < kCount; ++i) {
    // Seven hours apart, the last one three hours ago. The first lies 259 * 7 = 1813 hours before
    // the last, about 75 days.
    const qint64 sent = last - qint64(kCount - 1 - i) * 7 * kHourMs;
    // Indices 0, 3 and 6 take links 0, 1 and 2, and index 9 starts over. The others are numbered
    // from one, so index 1 reads "Tip #2".
    const QString text = i % 3 == 0
                             ? demo_texts::links()[(i / 3) % 3]
                             : QStringLiteral("Tip #%1: long-press a message to reply, copy or forward it.").arg(i + 1);
    writer.write(updates, me, sent, MessageKind::Plain, text, true);
  }
  // With 260 messages written, this leaves the first ten as read.
  setReadMarks(state, state.messages.direct(me, updates), me, {updates}, 250);
}

Group& addGroup(BackendState& state, const QString& name, const QString& creator, const QStringList& members,
                qint64 daysAgo, QRgb colour, bool picture) {
  // The group is created before its picture, because the file name contains the new id.
  Group& group = state.groups.create(name, creator, members, state.nowMs() - daysAgo * kDayMs);
  // Without a picture the colour is not used, which is why such callers pass 0.
  if (picture) {
    const StoredAvatar avatar = storeAvatar(
        state, QStringLiteral("group"), QStringLiteral("group-%1.png").arg(group.id), name.left(2).toUpper(), colour);
    group.image = avatar.image;
    group.thumbnail = avatar.thumbnail;
  }
  return group;
}
}  // namespace

// Adds just the user and no chats. Looking up the mobile number first means a repeated call
// returns the same id.
QString ensureDemoUser(BackendState& state) {
  if (const User* demo = state.users.findByMobile(QString::fromUtf8(kDemoMobile))) return demo->id;
  return addPerson(state, kPeople[Aarav]).id;
}

QString loadDemoData(BackendState& state) {
  QStringList ids;
  for (const Person& person : kPeople) {
    const User* existing = state.users.findByMobile(QString::fromUtf8(person.mobile));
    // Someone already present, perhaps added by ensureDemoUser, is reused. One id is appended per
    // row either way, so that ids[Priya] and the like stay right.
    ids.append(existing ? existing->id : addPerson(state, person).id);
  }
  // A reference into the list, so ids must not change from here on.
  const QString& me = ids[Aarav];
  const ChatFiles files = storeChatFiles(state);
  // Turns Who values into user ids and keeps their order.
  const auto people = [&](std::initializer_list<int> who) {
    QStringList list;
    for (const int w : who) list.append(ids[w]);
    return list;
  };
  const auto direct = [&](int partner, int count, qint64 lastAgoMs, int unread, Ending ending = Ending::Text,
                          const QString& text = {}, int fileIndex = 0) {
    // Puts the demo user first, as writeSmallChat expects.
    return SmallChat{{}, people({Aarav, partner}), count, lastAgoMs, unread, ending, text, fileIndex};
  };
  const QStringList& rtl = demo_texts::rightToLeft();

  // Runs on its own because this chat has its own calendar and does not fit the SmallChat plan.
  writeLongChat(state, files, ids);
  // Pictures come first in the file indices: 0 PNG, 1 JPEG, then 2 PDF, 3 text, 4 ZIP, 5 Word, 6 Excel.
  std::vector<SmallChat> chats{
      direct(Rohan, 80, 90 * kMinuteMs, 1, Ending::File, {}, 4),
      direct(Sneha, 40, 10 * kHourMs, 0, Ending::Deleted),
      direct(Vikram, 30, kDayMs + 2 * kHourMs, 12, Ending::Text, demo_texts::longTexts()[1]),
      direct(Ananya, 12, 3 * kDayMs, 2, Ending::Text, QStringLiteral("🎉🎉🎉")),
      direct(Kabir, 20, 5 * kDayMs, 0, Ending::Text, QStringLiteral("Line one\nLine two")),
      direct(Meera, 6, 9 * kDayMs, 0),
      direct(Layla, 14, 40 * kMinuteMs, 1, Ending::Text, rtl[0]),
      direct(Arjun, 25, 2 * kDayMs, 0, Ending::Text, demo_texts::links()[1]),
      direct(Isha, 10, 6 * kDayMs + 20 * kHourMs, 0, Ending::File, {}, 1),
      direct(Dev, 8, 20 * kDayMs, 0, Ending::Text, demo_texts::emphasis()[0]),
      direct(Tara, 18, 45 * kDayMs, 0, Ending::File, {}, 2),
      direct(Farhan, 5, 200 * kDayMs, 0),
      direct(Zoya, 120, 15 * kMinuteMs, 9),
      direct(Nikhil, 3, 400 * kDayMs, 0),
      direct(Kavya, 9, 4 * kHourMs, 0, Ending::Text, demo_texts::markupLike()[0]),
      direct(Sanjay, 7, 2 * kDayMs + 5 * kHourMs, 1),
      direct(Anil, 15, 12 * kDayMs, 0, Ending::File, {}, 5),
      direct(Omar, 4, 8 * kHourMs, 1),
  };
  // Every planned chat takes the next seed: the 18 one-to-one chats use 11 to 28 and the groups go
  // on from 29. Inserting a chat shifts the seeds, and so the contents, of those after it.
  quint32 seed = 11;
  for (const SmallChat& chat : chats) writeSmallChat(state, files, me, chat, seed++);
  writeAnnouncements(state, files, me, ids[Updates]);
  // Chats opened but never written in: no last message and no time.
  state.messages.direct(me, ids[Riya]);
  state.messages.direct(me, ids[Aditya]);
  // An older service version wrote this chat's time in a form that does not parse.
  state.messages.direct(me, ids[Sanjay]).lastMessageTimeText = QStringLiteral("yesterday, 10:15 PM");

  Group& falcon = addGroup(state, QStringLiteral("Project Falcon"), me, people({Priya, Rohan, Sneha, Meera, Kabir}), 40,
                           0xff8f00, true);
  // Priya is in the member list just above, so the lookup finds her. The group then has an
  // administrator besides its creator.
  falcon.member(ids[Priya])->admin = true;
  {
    // The busy group: six senders over the last three weeks, every kind of message.
    const QStringList writers = people({Aarav, Priya, Rohan, Sneha, Meera, Kabir});
    // Written by hand instead of through writeSmallChat, which knows neither bursts over many days
    // nor the full schedule of message kinds.
    ConversationWriter writer(state, files, falcon.id, 5);
    std::vector<QDate> days;
    const QDate today = QDateTime::fromMSecsSinceEpoch(state.nowMs(), Qt::UTC).date();
    // Counts from 20 to 0, which makes 21 days in ascending order with today last.
    for (int back = 20; back >= 0; --back) days.push_back(today.addDays(-back));
    const std::vector<qint64> times = burstTimes(320, days, state.nowMs() - 30 * kMinuteMs, writer.random());
    for (size_t i = 0; i < times.size(); ++i) {
      const bool unreadTail = i + 5 >= times.size();
      // Over the last five messages i % 5 takes each value once, so each of the five others writes
      // exactly one of them. None comes from the demo user, as the unread count of 5 below
      // requires.
      const QString sender = writers[unreadTail ? 1 + int(i % 5) : writer.random().bounded(int(writers.size()))];
      // The shift by 3 starts this group at a different point of the schedule than the long chat.
      writer.write(sender, {}, times[i], scheduledKind(qint64(i) + 3), {}, unreadTail);
    }
    setReadMarks(state, state.messages.group(falcon.id), me, writers.mid(1), 5);
  }
  // This reference and those below are used after further groups have been created, so the group
  // store must not move its groups when it grows.
  Group& trek =
      addGroup(state, QStringLiteral("Weekend Trek"), ids[Vikram], people({Aarav, Ananya, Kabir}), 60, 0x2e7d32, true);
  Group& family =
      addGroup(state, QString::fromUtf8("Family ❤️"), me, people({Meera, Tara, Dev}), 300, 0xe91e63, true);
  Group& guild =
      addGroup(state, QStringLiteral("Design Guild"), ids[Isha], people({Aarav, Priya, Layla}), 90, 0x7e57c2, true);
  Group& cricket = addGroup(state, QStringLiteral("Office Cricket League"), ids[Arjun],
                            people({Aarav, Farhan, Nikhil, Zoya}), 120, 0x43a047, true);
  Group& crew = addGroup(state, QStringLiteral("Release Crew"), me, people({Rohan, Sneha}), 30, 0, false);
  Group& alumni = addGroup(state, QStringLiteral("Alumni 2014 — Batch of Friends from the Design School of Pune"),
                           ids[Kavya], people({Aarav, Isha, Dev, Arjun, Tara, Omar}), 700, 0x6d4c41, true);
  addGroup(state, QStringLiteral("Book Club"), me, people({Ananya, Meera}), 1, 0, false);  // no messages yet
  const auto inGroup = [&](const Group& group, int count, qint64 lastAgoMs, int unread, Ending ending = Ending::Text,
                           const QString& text = {}, int fileIndex = 0) {
    // The demo user goes first and is skipped in the loop, whatever place the group's own list
    // gives him.
    QStringList writers{me};
    for (const GroupMember& member : group.members)
      if (member.userId != me) writers.append(member.userId);
    return SmallChat{group.id, writers, count, lastAgoMs, unread, ending, text, fileIndex};
  };
  // The seed carries on from the one-to-one chats, so no group repeats their draws.
  for (const SmallChat& chat :
       {inGroup(trek, 50, kDayMs + 3 * kHourMs, 0, Ending::File, {}, 0),
        inGroup(family, 60, 25 * kMinuteMs, 8, Ending::Text, demo_texts::emoji()[2]),
        inGroup(guild, 30, 4 * kDayMs, 0, Ending::Text, rtl[2]), inGroup(cricket, 40, 10 * kDayMs, 0),
        inGroup(crew, 20, 2 * kHourMs, 2, Ending::Text, demo_texts::links()[0]), inGroup(alumni, 10, 90 * kDayMs, 0)})
    writeSmallChat(state, files, me, chat, seed++);

  addApplications(state, me);
  addOtherDevices(state, me);
  // Stored with put under a fixed path, while the other files here go through add, which returns
  // the path to use.
  state.files.put(QString::fromLatin1(kWallpaperPath), QStringLiteral("image/png"), wallpaperPng());
  return me;
}

// Loads the normal data and then wraps names, texts and other fields in HTML, so a client can be
// tested for showing markup as plain characters.
QString loadHostileDemoData(BackendState& state) {
  const QString me = loadDemoData(state);
  const QString picture = QStringLiteral("<img src=\"http://127.0.0.1:1/x.png\">");
  const QString link = QStringLiteral("<a href=\"https://example.invalid/\">");
  std::vector<QString> partners;
  for (const Person& person : kPeople) {
    // loadDemoData has made sure that each person in the table exists, so the lookup by mobile can
    // be dereferenced. The second lookup, by id, gives a pointer that may be written through.
    User* user = state.users.find(state.users.findByMobile(QString::fromUtf8(person.mobile))->id);
    user->firstName = QStringLiteral("<b>") + user->firstName + QStringLiteral("</b>");
    user->lastName = user->lastName + QLatin1Char(' ') + picture;
    user->designation = link + user->designation + QStringLiteral("</a>");
    user->about = QStringLiteral("<b>About</b> ") + user->about;
    user->companyName = picture + user->companyName;
    // Collected by id, without the demo user, who cannot have a chat with himself.
    if (user->id != me) partners.push_back(user->id);
  }
  // One minute ago is later than the planned chats end, the latest of them 15 minutes ago, so
  // these messages show up as their last ones.
  const qint64 lastMs = state.nowMs() - kMinuteMs;
  // Both values are filled in by one call, so a percent sign inside the first would not be taken
  // for a placeholder. The link supplies the opening tag that "here</a>" closes.
  const QString text = QStringLiteral("<b>bold</b> %1 %2here</a>").arg(picture, link);
  for (const QString& partner : partners) {
    // findDirect does not create a chat, so people found only by search stay without one.
    if (!state.messages.findDirect(me, partner)) continue;
    Message message;
    message.senderId = partner;
    message.receiverId = me;
    message.text = text;
    message.sentMs = lastMs;
    state.messages.append(std::move(message));
  }
  for (const Group* listed : state.groups.groupsOf(me)) {
    // groupsOf hands out pointers to const, so the group is looked up again by id before its name
    // is changed.
    Group* group = state.groups.find(listed->id);
    group->name = link + group->name + QStringLiteral("</a>");
    Message message;
    message.senderId = group->members.back().userId;
    message.groupId = group->id;
    message.text = text;
    message.sentMs = lastMs;
    state.messages.append(std::move(message));
  }
  const qint64 app = state.credentials
                         .addApplication({0, QStringLiteral("<b>Portal</b>"), QStringLiteral("https://portal.example/"),
                                          QStringLiteral("Web"), QString()})
                         .id;
  // Puts markup into the nickname and the field after it, for the application added just above.
  state.credentials.save({0, me, app, link + QStringLiteral("nickname</a>"), picture, QStringLiteral("x")});
  // Adds one more session whose device name and another of its fields contain markup, next to the
  // ordinary devices.
  state.signIn(me, {QStringLiteral("hostile-device"), QStringLiteral("<b>Laptop</b>"), QStringLiteral("Desktop"),
                    picture, QStringLiteral("10.0.0.99"), QString()});
  return me;
}

}  // namespace fake
