#pragma once

#include <QRect>
#include <QStyledItemDelegate>

// Paints one saved account as a raised card: the application's logo when it
// has one, its name, the nickname and user name under their labels, and the
// edit and remove buttons at the bottom right. A click on a button asks for
// that change; a click anywhere else on the card asks to open the account.
// On the keyboard's current card (which wears the focus mark) Enter or Space
// opens it, F2 edits it and Delete removes it.
class SavedAccountCardDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit SavedAccountCardDelegate(QObject* parent = nullptr);

  // The screen's size factor (0.9, 1.0 or 1.1).
  void setScale(double scale);

  struct Geometry {
    QRect card, logo, edit, remove;
  };
  // Where the parts of a row stand within `row`; an empty logo without one.
  Geometry geometryFor(const QRect& row, bool hasLogo) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 signals:
  void launchRequested(int row);
  void editRequested(int row);
  void removeRequested(int row);
  // A logo arrived or failed: the rows paint again.
  void pictureChanged();

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  int textHeight() const;
  int logoSide() const;

  double m_scale = 1.0;
};
