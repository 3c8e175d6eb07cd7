#include "demo_data.h"

#include <QRandomGenerator>

#include "demo_files.h"

namespace fake {
namespace {
constexpr qint64 kMinute = 60 * 1000;

struct Person {
  const char* firstName;
  const char* lastName;
  const char* mobile;
  const char* designation;
  QRgb colour;
  bool picture;
};

// The demo user first.
const Person kPeople[] = {
    {"Aarav", "Sharma", kDemoMobile, "Senior Product Designer", 0x1e88e5, true},
    {"Priya", "Patel", "9876543211", "Engineering Manager", 0xd81b60, true},
    {"Rohan", "Mehta", "9876543212", "Backend Developer", 0x43a047, true},
    {"Sneha", "Iyer", "9876543213", "QA Lead", 0x8e24aa, true},
    {"Vikram", "Singh", "9876543214", "Sales Director", 0xf4511e, true},
    {"Ananya", "Gupta", "9876543215", "Data Analyst", 0x00897b, true},
    {"Kabir", "Khan", "9123456780", "Consultant", 0x6d4c41, true},
    {"Meera", "Nair", "9988776655", "Intern", 0x546e7a, false},
};

const char* const kLines[] = {
    "Good morning! Did you see the latest build?",
    "Yes, it looks much faster now.",
    "Can we move the review to 3 pm?",
    "Sure, 3 pm works for me.",
    "I pushed the fixes for the login screen.",
    "Great, I will test them after lunch.",
    "The client liked the new colours.",
    "That is good news, thanks for sharing!",
    "Are we still on for Friday?",
    "Absolutely. I booked the room.",
    "Please send me the figures when you can.",
    "Sending them in a few minutes.",
    "Here is what I found:\nthe cache was never cleared.",
    "Nice catch 👍",
    "Lunch at the usual place?",
    "Count me in 🍜",
    "I am stuck in traffic, starting in ten minutes.",
    "No problem, we will wait.",
    "Who is presenting tomorrow?",
    "I can take the first half.",
    "The servers were slow last night, any idea why?",
    "A backup job ran at the same time. Moved it to 2 am.",
    "Thanks for the quick help today!",
    "Anytime 😊",
    "Let's keep the scope small for this release.",
    "Agreed, the rest can wait for the next sprint.",
    "Did anyone book the tickets?",
    "Done, the confirmation is in your mail.",
    "Happy birthday! 🎉",
    "Thank you so much!",
    "Can you review my pull request?",
    "On it.",
};

struct Attachment {
  int position;
  QString caption;
  QString type;
  QString name;
  QString mimeType;
  QByteArray bytes;
};

// Someone of `people` other than `current`.
QString anotherOf(const QStringList& people, const QString& current, QRandomGenerator& random) {
  const qsizetype step = 1 + random.bounded(int(people.size() - 1));
  return people[(people.indexOf(current) + step) % people.size()];
}

void attach(BackendState& state, Message& message, const Attachment& attachment) {
  message.text = attachment.caption;
  message.type = attachment.type;
  message.fileName = attachment.name;
  message.fileMimeType = attachment.mimeType;
  message.fileSize = attachment.bytes.size();
  message.filePath = state.files.add(QStringLiteral("chat"), attachment.name, attachment.mimeType, attachment.bytes);
}

// Some text messages were edited a little later, some deleted.
void touchUp(Message& message, int position) {
  if (message.hasFile()) return;
  if (position % 29 == 13) {
    message.text += QStringLiteral(" (updated)");
    message.modified = true;
    message.modifiedMs = message.sentMs + 2 * kMinute;
  } else if (position % 41 == 20) {
    message.text.clear();
    message.deleted = true;
    message.deletedMs = message.sentMs + kMinute;
  }
}

// Writes `count` messages among `people` (a group's when `groupId` is set), one
// every 20 to 60 minutes, the last at `lastMs`; every eleventh one replies to
// an earlier one, and the attachments come at their positions. Returns the ids in order.
std::vector<qint64> writeConversation(BackendState& state, const QStringList& people, const QString& groupId, int count,
                                      qint64 lastMs, const std::vector<Attachment>& attachments, quint32 seed) {
  QRandomGenerator random(seed);
  std::vector<qint64> gaps(count);
  for (qint64& gap : gaps) gap = random.bounded(20, 60) * kMinute;
  qint64 sentMs = lastMs;
  for (qint64 gap : gaps) sentMs -= gap;
  std::vector<qint64> ids;
  QString sender = people.first();
  for (int i = 0; i < count; ++i) {
    sentMs += gaps[i];
    if (random.bounded(3) != 0) sender = anotherOf(people, sender, random);
    Message message;
    message.senderId = sender;
    message.groupId = groupId;
    if (groupId.isEmpty()) message.receiverId = anotherOf(people, sender, random);
    message.text = QString::fromUtf8(kLines[(i + seed) % std::size(kLines)]);
    message.sentMs = sentMs;
    message.deliveredMs = sentMs + kMinute / 2;
    if (i % 11 == 5) message.replyTo = ids[i - 3];
    for (const Attachment& attachment : attachments)
      if (attachment.position == i) attach(state, message, attachment);
    ids.push_back(state.messages.append(std::move(message)).id);
    touchUp(*state.messages.editable(ids.back()), i);
  }
  return ids;
}

// Everyone but the demo user has read the conversation; the demo user has
// left the newest `unread` messages unread.
void setReadMarks(BackendState& state, Conversation& conversation, const QStringList& people,
                  const std::vector<qint64>& ids, int unread) {
  const qint64 nowMs = state.nowMs();
  for (const QString& person : people.mid(1)) state.messages.markRead(conversation, person, ids.back(), nowMs);
  state.messages.markRead(conversation, people.first(), ids[ids.size() - 1 - unread], nowMs);
}

User& addPerson(BackendState& state, const Person& person) {
  User user;
  user.firstName = QString::fromUtf8(person.firstName);
  user.lastName = QString::fromUtf8(person.lastName);
  user.mobileNo = QString::fromUtf8(person.mobile);
  user.countryCode = QString::fromUtf8(kDemoCountryCode);
  user.email = user.firstName.toLower() + QLatin1Char('.') + user.lastName.toLower() + QStringLiteral("@example.com");
  user.designation = QString::fromUtf8(person.designation);
  user.companyName = QStringLiteral("Tavelo Labs");
  user.about = QStringLiteral("Hey there! I am using Tavelo Chat.");
  user.birthDate = QStringLiteral("1992-04-18");
  if (person.picture) {
    const QString initials = user.firstName.left(1) + user.lastName.left(1);
    user.profileImage = state.files.add(QStringLiteral("profile"), user.firstName + QStringLiteral(".png"),
                                        QStringLiteral("image/png"), avatarPng(initials, QColor(person.colour)));
    user.profileThumbnail = user.profileImage;
  }
  return state.users.add(std::move(user));
}

QString ensureDemoUser(BackendState& state) {
  if (const User* demo = state.users.findByMobile(QString::fromUtf8(kDemoMobile))) return demo->id;
  return addPerson(state, kPeople[0]).id;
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
  std::vector<qint64> ids;
  for (const App& app : apps) {
    const QString logo = state.files.add(
        QStringLiteral("logo"), QString::fromUtf8(app.letters) + QStringLiteral(".png"), QStringLiteral("image/png"),
        avatarPng(QString::fromUtf8(app.letters), QColor(app.colour), 128));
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
  const DeviceInfo devices[] = {
      {QStringLiteral("pixel-8-a91f"), QStringLiteral("Pixel 8"), QStringLiteral("Mobile"),
       QStringLiteral("Google Pixel 8"), QStringLiteral("10.0.0.23"), QStringLiteral("fcm-demo-phone")},
      {QStringLiteral("web-chrome-77c2"), QStringLiteral("Chrome on Windows"), QStringLiteral("Web"),
       QStringLiteral("Chrome 126"), QStringLiteral("10.0.0.42"), QString()}};
  qint64 daysAgo = 3;
  for (const DeviceInfo& device : devices) {
    Session* session = state.sessions.find(state.signIn(owner, device).sessionId);
    session->loginMs = state.nowMs() - daysAgo * 24 * 60 * kMinute;
    session->lastActivityMs = state.nowMs() - daysAgo * 60 * kMinute;
    daysAgo += 4;
  }
}
}  // namespace

QString loadDemoData(BackendState& state) {
  QStringList ids;
  for (const Person& person : kPeople) {
    const User* existing = state.users.findByMobile(QString::fromUtf8(person.mobile));
    ids.append(existing ? existing->id : addPerson(state, person).id);
  }
  const QString& demo = ids[0];
  const qint64 now = state.nowMs();
  const std::vector<Attachment> files{
      {40, QStringLiteral("View from the top!"), QStringLiteral("IMAGE"), QStringLiteral("trek-view.png"),
       QStringLiteral("image/png"), photoPng()},
      {75, QStringLiteral("The brief for Monday"), QStringLiteral("DOCUMENT"),
       QStringLiteral("Project-Falcon-brief.pdf"), QStringLiteral("application/pdf"),
       documentPdf(QStringLiteral("Project Falcon"),
                   {QStringLiteral("Goals: a faster chat client."), QStringLiteral("Release: end of the quarter.")})},
      {110, QString(), QStringLiteral("DOCUMENT"), QStringLiteral("meeting-notes.txt"), QStringLiteral("text/plain"),
       QByteArrayLiteral("Meeting notes\n\n- Review the login flow\n- Ship the group screens\n")}};

  struct DirectPlan {
    int partner;
    int count;
    qint64 minutesAgo;
    int unread;
  };
  for (const DirectPlan& plan : {DirectPlan{1, 160, 5, 3}, DirectPlan{2, 80, 90, 1}, DirectPlan{3, 40, 600, 0},
                                 DirectPlan{4, 12, 2000, 0}, DirectPlan{5, 6, 5000, 2}}) {
    const QStringList people{demo, ids[plan.partner]};
    const auto written = writeConversation(state, people, {}, plan.count, now - plan.minutesAgo * kMinute,
                                           plan.partner == 1 ? files : std::vector<Attachment>{}, plan.partner);
    setReadMarks(state, state.messages.direct(demo, ids[plan.partner]), people, written, plan.unread);
  }

  Group& falcon = state.groups.create(QStringLiteral("Project Falcon"), demo, {ids[1], ids[2], ids[3], ids[7]},
                                      now - 20 * 24 * 60 * kMinute);
  falcon.member(ids[1])->admin = true;
  falcon.image = state.files.add(QStringLiteral("group"), QStringLiteral("falcon.png"), QStringLiteral("image/png"),
                                 avatarPng(QStringLiteral("PF"), QColor(0xff8f00)));
  falcon.thumbnail = falcon.image;
  Group& trek =
      state.groups.create(QStringLiteral("Weekend Trek"), ids[4], {demo, ids[5], ids[6]}, now - 30 * 24 * 60 * kMinute);
  struct GroupPlan {
    QString groupId;
    QStringList people;
    int count;
    qint64 minutesAgo;
    int unread;
  };
  for (const GroupPlan& plan : {GroupPlan{falcon.id, {demo, ids[1], ids[2], ids[3], ids[7]}, 120, 30, 5},
                                GroupPlan{trek.id, {demo, ids[4], ids[5], ids[6]}, 50, 1500, 0}}) {
    const auto written = writeConversation(state, plan.people, plan.groupId, plan.count,
                                           now - plan.minutesAgo * kMinute, {}, quint32(plan.count));
    setReadMarks(state, state.messages.group(plan.groupId), plan.people, written, plan.unread);
  }
  addApplications(state, demo);
  addOtherDevices(state, demo);
  return demo;
}

QString loadScaleData(BackendState& state, int chats, int messagesPerChat) {
  const QString owner = ensureDemoUser(state);
  auto texts = std::make_shared<QStringList>();
  for (const char* line : kLines) texts->append(QString::fromUtf8(line));
  const qint64 now = state.nowMs();
  for (int k = 0; k < chats; ++k) {
    User partner;
    partner.firstName = QStringLiteral("Scale");
    partner.lastName = QStringLiteral("User %1").arg(k + 1);
    partner.mobileNo = QString::number(7000000000LL + k);
    partner.countryCode = QString::fromUtf8(kDemoCountryCode);
    const QString partnerId = state.users.add(std::move(partner)).id;
    Conversation& conversation = state.messages.direct(owner, partnerId);
    state.messages.generate(conversation, partnerId, owner, messagesPerChat, now - qint64(k + 1) * kMinute, kMinute,
                            texts);
    if (const auto newest = conversation.newest()) {
      state.messages.markRead(conversation, partnerId, newest->id, now);
      state.messages.markRead(conversation, owner, newest->id - 2 * (k % 4), now);  // k % 4 unread
    }
  }
  return owner;
}

}  // namespace fake
