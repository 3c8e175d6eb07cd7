#pragma once

#include <concepts>
#include <optional>
#include <utility>

#include <QString>

#include "records/text_reading.h"

// A text that may be absent, held in the space of the text alone: absent is a
// null QString, and a present text is never null (an empty one is kept as
// ""). Reads and compares like std::optional<QString>, which takes a third
// more room. For the texts nearly every record has and no two share (a
// message's text and times); SharedText holds the others.
class OptionalText : public TextReading<OptionalText> {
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

  bool has_value() const { return !m_text.isNull(); }
  const QString& text() const { return m_text; }
  void reset() { m_text = QString(); }
  const QString& emplace(QString text) {
    m_text = presentForm(std::move(text));
    return m_text;
  }

 private:
  QString m_text;
};

static_assert(sizeof(OptionalText) == sizeof(QString));
