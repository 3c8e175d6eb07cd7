#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include <QString>

// A text that may be absent, held in the space of the text alone: absent is a
// null QString, and a present text is never null (an empty one is kept as
// ""). Reads and compares like std::optional<QString>, which takes a third
// more room: a record of two dozen such members held ten thousand times over
// saves more than a mebibyte.
class OptionalText {
 public:
  OptionalText() = default;
  OptionalText(std::nullopt_t) {}
  OptionalText(const QString& text) : m_text(presentForm(text)) {}
  OptionalText(QString&& text) : m_text(presentForm(std::move(text))) {}
  template <typename Text>
  requires(std::constructible_from<QString, Text> && !std::same_as<std::remove_cvref_t<Text>, QString> &&
           !std::same_as<std::remove_cvref_t<Text>, OptionalText>) OptionalText(Text&& text)
      : m_text(presentForm(QString(std::forward<Text>(text)))) {}
  OptionalText(const std::optional<QString>& text) : m_text(text ? presentForm(*text) : QString()) {}
  OptionalText(std::optional<QString>&& text) : m_text(text ? presentForm(std::move(*text)) : QString()) {}

  operator std::optional<QString>() const {
    if (!has_value()) return std::nullopt;
    return m_text;
  }

  bool has_value() const { return !m_text.isNull(); }
  explicit operator bool() const { return has_value(); }
  const QString& operator*() const { return m_text; }
  const QString* operator->() const { return &m_text; }
  const QString& value() const {
    if (!has_value()) throw std::bad_optional_access();
    return m_text;
  }
  QString value_or(const QString& fallback) const { return has_value() ? m_text : fallback; }
  void reset() { m_text = QString(); }
  const QString& emplace(QString text) {
    m_text = presentForm(std::move(text));
    return m_text;
  }

  friend bool operator==(const OptionalText& a, const OptionalText& b) {
    return a.has_value() == b.has_value() && a.m_text == b.m_text;
  }
  friend bool operator==(const OptionalText& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!b || a.m_text == *b);
  }
  friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
  // Any text a QString compares with ("IMAGE", u"x", a QLatin1String): present and equal.
  template <typename Text>
  requires(!std::same_as<Text, OptionalText> && !std::same_as<Text, std::optional<QString>> &&
           !std::same_as<Text, std::nullopt_t> &&
           requires(const QString& held, const Text& text) { held == text; }) friend bool
  operator==(const OptionalText& a, const Text& b) {
    return a.has_value() && a.m_text == b;
  }

 private:
  static QString presentForm(QString text) { return text.isNull() ? QStringLiteral("") : std::move(text); }

  QString m_text;
};

static_assert(sizeof(OptionalText) == sizeof(QString));
