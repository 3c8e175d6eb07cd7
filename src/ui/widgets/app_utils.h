#pragma once

#include <exception>
#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>

class QWidget;

// Whatever a failed operation gave: an exception, a text or a map, read as its
// text form plus, for a map, its members.
class ErrorValue {
 public:
  // Implicit on purpose: callers hand over whatever they caught.
  ErrorValue(const std::exception& error);
  ErrorValue(const QString& text);
  ErrorValue(const char* text);
  ErrorValue(const QJsonObject& map);
  ErrorValue(const QVariantMap& map);
  // The exception being handled; only inside a catch block.
  static ErrorValue current();

  const QString& text() const { return m_text; }
  const std::optional<QJsonObject>& map() const { return m_map; }

 private:
  QString m_text;
  std::optional<QJsonObject> m_map;
};

// Error texts for the user.
class AppUtils {
 public:
  AppUtils() = delete;

  // One short text for the user: the service's first "errors" entry or its
  // "message" (from a map, or from JSON inside the text), else the text without
  // the "Exception: " and "API Error: <status> - " prefixes; `fallback` for
  // nothing, "null", texts over 200 characters and pages of markup, whether
  // they came whole or as the service's entry.
  static QString getCleanErrorMessage(const ErrorValue& error, const QString& fallback);
  // The same words for an answer that is not a success: its first "errors"
  // entry or its "message", cleaned as above; `fallback` when it has neither
  // or is no object at all (its text would read as code, not as words).
  static QString getCleanAnswerMessage(const QJsonValue& answer, const QString& fallback);
  // The cleaned text in the red floating failure notice of `context`'s notice area.
  static void showErrorSnackbar(QWidget* context, const ErrorValue& error,
                                const QString& fallback = QStringLiteral("Error"));
};
