#pragma once

#include <QObject>
#include <QPointer>

class ThemedStyle;

// The appearance the application root applies to every window: the theme's
// brightness and the user's font scale, by which all text and every AppIcon
// are multiplied. One instance per process; the root calls apply() at start
// and whenever the user's appearance settings change (nothing is installed on
// the application before the first call), and everything that sizes or
// colours itself listens to changed().
class RootAppearance : public QObject {
  Q_OBJECT
 public:
  static RootAppearance& instance();

  bool isDark() const;
  double textScale() const;

  // Installs the light or dark theme (palette, style sheet, typefaces and the
  // scaled default fonts) on the application and notifies when anything
  // changed; the first call also names the controls known only by a hint
  // (look/control_names.h).
  void apply(bool dark, double textScale);

 signals:
  void changed();

 private:
  RootAppearance() = default;
  void installTheme();

  QPointer<ThemedStyle> m_style;
  bool m_applied = false;
};
