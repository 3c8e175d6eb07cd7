#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

// A failure that travels as an exception and has a text form that screens show,
// strip or search for words.
class Failure : public std::exception {
 public:
  const QString& text() const { return m_text; }
  const char* what() const noexcept override { return m_utf8.constData(); }

 protected:
  explicit Failure(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}

 private:
  QString m_text;
  QByteArray m_utf8;
};

// A failure carrying a message for the user; its text form is "Exception: " + message.
class MessageException : public Failure {
 public:
  explicit MessageException(QString message)
      : Failure(QStringLiteral("Exception: ") + message), m_message(std::move(message)) {}
  const QString& message() const { return m_message; }

 private:
  QString m_message;
};

// A JSON value of the wrong kind met while reading a record.
class JsonTypeError : public Failure {
 public:
  explicit JsonTypeError(const QString& detail) : Failure(QStringLiteral("type error: ") + detail) {}
};

// No HTTP answer arrived (refused or dropped connection, failed handshake).
// The sign-in screens recognise such a failure by the word "SocketException".
class NetworkFailure : public Failure {
 public:
  explicit NetworkFailure(const QString& networkError)
      : Failure(QStringLiteral("ClientException with SocketException: ") + networkError) {}
};

// The text form of any caught failure.
QString failureText(const std::exception& error);
QString currentFailureText();  // of the exception being handled, inside a catch block
