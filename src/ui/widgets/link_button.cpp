/*
 * Builds a push button that looks like a text link. The constructor hands `recolour` to
 * AppearanceWatch, and `recolour` rebuilds the style sheet from the theme that is current at that
 * moment.
 */
#include "widgets/link_button.h"

#include "look/app_theme.h"
#include "look/appearance_watch.h"

LinkButton::LinkButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setAutoDefault(false);
  AppearanceWatch::attach(this, [this] { recolour(); });
}

void LinkButton::setTextFont(const QFont& font) {
  QFont link = font;
  link.setWeight(QFont::Bold);
  link.setUnderline(true);
  setFont(link);
}

void LinkButton::recolour() {
  // Hover and pressed are named too, so the link keeps one look in these states.
  setStyleSheet(QStringLiteral("QPushButton, QPushButton:hover, QPushButton:pressed { background: transparent;"
                               " border: none; padding: 0px; min-height: 0px; color: %1; }")
                    .arg(AppTheme::current().primary.name()));
}
