#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The question that edits one message: "Edit Message", a one-line field on
// the edit text, "Cancel" and "Update". Shown through the navigator; its
// result is kUpdate or kCancel (nothing when closed beside it).
class EditMessageDialog : public QWidget {
  Q_OBJECT

 public:
  static inline const QString kUpdate = QStringLiteral("update");
  static inline const QString kCancel = QStringLiteral("cancel");

  EditMessageDialog(const QString& text, int windowWidth, QWidget* parent = nullptr);

  QLineEdit* field() const { return m_field; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* updateButton() const { return m_update; }

 signals:
  void textEdited(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void closeWith(const QString& result);

  QLineEdit* m_field;
  QPushButton* m_cancel;
  QPushButton* m_update;
};
