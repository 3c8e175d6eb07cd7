/*
 * Holds the privacy policy as data rather than widgets: titles, icon names, and blocks that are
 * either a paragraph or a bullet with a bold lead. Small helpers turn the UTF-8 literals into
 * blocks, and the sections are assembled from them once, on the first request, then shared by
 * reference. The deletion section takes the e-mail address from the same function that other code
 * calls for it, so a change there reaches the running text too.
 */
#include "settings/privacy_policy_text.h"

namespace privacy_policy_text {

namespace {
// Fills the struct by position: not a paragraph, no paragraph text, then lead and body. Reordering
// the fields of Block or Bullet would change what these initializers mean. The lead keeps its
// closing blank, because nothing here puts a space between the two.
Block bullet(const char* lead, const QString& body) { return {false, {}, {QString::fromUtf8(lead), body}}; }
// Literals take this overload, an exact match for const char*. The QString overload above serves a
// body put together at run time, such as the one holding the e-mail address.
Block bullet(const char* lead, const char* body) { return bullet(lead, QString::fromUtf8(body)); }
// The true flag marks text as the part to use; the bullet stays empty.
Block paragraph(const char* text) { return {true, QString::fromUtf8(text), {}}; }
}  // namespace

QString contactEmail() { return QStringLiteral("privacy@tavelo.example"); }
QString contactPhone() { return QStringLiteral("+91 80 4567 8900"); }

QString introduction() {
  return QStringLiteral(
      "At Tavelo Chat, we are committed to protecting your privacy. This Privacy Policy describes how we collect, "
      "use, and share information in connection with your use of the Tavelo Chat mobile and web applications.");
}

// The list is built on the first call and later calls return the same object, so references to it
// or its sections hold until the program's statics are destroyed. C++ lets just one thread run
// that initialization.
const std::vector<Section>& sections() {
  // A section's braces follow the field order title, icon, blocks, contactRows. The first five
  // sections leave the last one out and so get false; the sixth ends with true, which asks for the
  // contact rows after its paragraph, whose text stops at a colon.
  static const std::vector<Section> all = {
      {QStringLiteral("1. Information We Collect"),
       QStringLiteral("list"),
       {bullet("Account Information: ",
               "When you create an account, we collect credentials (username, password), phone number, profile "
               "display name, and optional profile pictures."),
        bullet("Messages and Media: ",
               "We store messages, pictures, videos, audio recordings, and other attachments securely to deliver "
               "them to the designated chat recipients."),
        bullet("Contacts Information: ", "We do not collect, upload, or store your contacts information."),
        bullet("Device & Log Information: ",
               "We collect device details (OS version, device model, notification token) to authenticate your "
               "sessions, manage multi-device log-ins, and deliver real-time push notifications.")}},
      {QStringLiteral("2. How We Use Your Information"),
       QStringLiteral("settings_suggest"),
       {bullet("Core Services: ",
               "To establish connections, route your chat messages, synchronize your message history, and enable "
               "real-time communication."),
        bullet("Notification Delivery: ", "To send push notifications for new messages and calls."),
        bullet("Session Management: ",
               "To track and display active sessions, allowing you to view and revoke access to specific devices "
               "for security.")}},
      {QStringLiteral("3. Data Security and Sharing"),
       QStringLiteral("verified_user"),
       {bullet("No Data Selling: ",
               "We do not sell, rent, or trade your personal information to third parties for advertising or any "
               "other purpose."),
        bullet("Secure Transmission: ",
               "All communications between your device and our servers are encrypted using secure protocols "
               "(SSL/TLS)."),
        bullet("Third-Party Services: ",
               "We use Google Firebase for hosting, database storage, and push notification delivery (Firebase "
               "Cloud Messaging). Firebase processes data in compliance with standard industry security "
               "protocols.")}},
      {QStringLiteral("4. Account & Data Deletion (Play Store Compliant)"),
       QStringLiteral("delete_outline"),
       {paragraph("We support your right to control your personal data. You can delete your account and associated "
                  "data at any time:"),
        bullet("In-App Account Deletion: ",
               "You can initiate account deletion within the application by navigating to Settings / Profile and "
               "selecting the option to Delete Account."),
        bullet("Data Deletion via Support: ",
               QStringLiteral("Alternatively, you can request full account and data purging by contacting us at ") +
                   contactEmail() +
                   QStringLiteral(". We will delete all database records linked to your user ID within 48 hours.")),
        bullet("Scope of Deletion: ",
               "Upon account deletion, all active credentials, user profiles, session tokens, and shared media files "
               "owned by you are permanently deleted from our primary servers.")}},
      {QStringLiteral("5. Children's Privacy"),
       QStringLiteral("child_care"),
       {paragraph("Tavelo Chat only collects the minimum information (such as name, mobile number, and date of birth) "
                  "necessary to provide the core messaging service. We do not collect any additional or different "
                  "categories of personal information from minors under the age of 18, and we do not engage in any "
                  "tracking, behavioral monitoring, or advertising. If you are under 18, you may only use this app "
                  "under the supervision and consent of a parent or guardian.")}},
      {QStringLiteral("6. Contact & Support"),
       QStringLiteral("mail_outline"),
       {paragraph("If you have any questions or suggestions about this Privacy Policy, or want to submit a data "
                  "removal request, do not hesitate to contact us at:")},
       true},
  };
  return all;
}

}  // namespace privacy_policy_text
