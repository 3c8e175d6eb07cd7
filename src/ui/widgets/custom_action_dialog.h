#pragma once

#include <functional>

#include <QColor>
#include <QWidget>

class AppIcon;
class ElidingLabel;
class QLabel;
class QPushButton;

// The shared confirmation dialog: a title, a message (each at most a bounded
// prefix, widgets/shown_text.h), "Cancel" (which closes the dialog and does
// nothing else) and one confirming action. The dialog does not close itself on
// confirmation: the action is handed the dialog and closes it first. Shown
// through the navigator (Navigator::showDialog/openDialog); its sizes follow
// the window's width.
class CustomActionDialog : public QWidget {
  Q_OBJECT
 public:
  using ConfirmAction = std::function<void(CustomActionDialog* dialog)>;

  CustomActionDialog(const QString& title, const QString& message, const QString& confirmText, ConfirmAction onConfirm,
                     QWidget* parent = nullptr);

  // The size factor for a window `windowWidth` wide: width ÷ 375, kept within 0.85 to 1.3.
  static double sizeScale(int windowWidth);
  // Closes the dialog through the navigator that shows it.
  void dismiss();
  // An icon before the title, with the title in bold in the icon's colour
  // (without it the title is in the text colour).
  void setTitleIcon(const QString& symbol, const QColor& colour);

  AppIcon* titleIcon() const { return m_titleIcon; }
  ElidingLabel* titleLabel() const { return m_title; }
  QLabel* messageLabel() const { return m_message; }
  QPushButton* cancelButton() const { return m_cancel; }
  QPushButton* confirmButton() const { return m_confirm; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  AppIcon* m_titleIcon;
  ElidingLabel* m_title;
  QLabel* m_message;
  QPushButton* m_cancel;
  QPushButton* m_confirm;
  ConfirmAction m_onConfirm;
  QColor m_titleColour;
  double m_scale = 1;
};
