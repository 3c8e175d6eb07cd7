#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

// What went wrong with a request, decided where the failure is raised, so that
// callers need not guess it from the words of the text.
enum class FailureKind {
  Offline,       // no connection: refused before sending, or the connection failed or dropped
  TimedOut,      // the transfer ran past its time limit
  Insecure,      // no secure connection: the certificate was refused or the handshake failed
  Unauthorised,  // a 401 that the renewal could not cure: the session has ended
  Server,        // the service answered with a status outside 200 to 299
  Other,         // anything else (an unreadable answer, a local fault)
};

// A failure that travels as an exception and has a text form that screens show,
// strip or search for words.
class Failure : public std::exception {
 public:
  const QString& text() const { return m_text; }
  FailureKind kind() const { return m_kind; }
  const char* what() const noexcept override { return m_utf8.constData(); }

 protected:
  explicit Failure(QString text, FailureKind kind = FailureKind::Other)
      : m_text(std::move(text)), m_utf8(m_text.toUtf8()), m_kind(kind) {}

 private:
  QString m_text;
  QByteArray m_utf8;
  FailureKind m_kind;
};

// A failure carrying a message for the user; its text form is "Exception: " + message.
class MessageException : public Failure {
 public:
  explicit MessageException(QString message, FailureKind kind = FailureKind::Other)
      : Failure(QStringLiteral("Exception: ") + message, kind), m_message(std::move(message)) {}
  const QString& message() const { return m_message; }

 private:
  QString m_message;
};

// A JSON value of the wrong kind met while reading a record.
class JsonTypeError : public Failure {
 public:
  explicit JsonTypeError(const QString& detail) : Failure(QStringLiteral("type error: ") + detail) {}
};

// No HTTP answer arrived: the connection was refused or dropped (Offline), the
// transfer was stopped by its time limit (TimedOut), or no secure connection
// could be made (Insecure). The sign-in screens recognise these by the words
// "SocketException", "TimeoutException" and "HandshakeException" in the text.
class NetworkFailure : public Failure {
 public:
  NetworkFailure(const QString& networkError, FailureKind kind) : Failure(textFor(networkError, kind), kind) {}

 private:
  static QString textFor(const QString& networkError, FailureKind kind);
};

// A caught failure as callers judge it: its kind and its text form.
struct FailureReport {
  FailureKind kind = FailureKind::Other;
  QString text;
};

// The text form of any caught failure.
QString failureText(const std::exception& error);
QString currentFailureText();  // of the exception being handled, inside a catch block

// The kind and text form of any caught failure; an exception that is no
// Failure is of the kind Other.
FailureReport failureReport(const std::exception& error);
FailureReport currentFailureReport();  // inside a catch block
