/*
 * Gathers the root, which findChildren leaves out, and the labels below it, then keeps the texts
 * with a '<' whose format is not plain.
 */
#include "support/markup_labels.h"

#include <QLabel>

QStringList labelsReadingMarkup(const QWidget* root) {
  QList<const QLabel*> labels;
  if (const auto* label = qobject_cast<const QLabel*>(root)) labels.append(label);
  for (const QLabel* label : root->findChildren<QLabel*>()) labels.append(label);
  QStringList found;
  for (const QLabel* label : labels)
    if (label->textFormat() != Qt::PlainText && label->text().contains(u'<')) found.append(label->text());
  return found;
}
