#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

#include "navigation/page.h"
#include "records/contact.h"

class AppIcon;
class ChipFlow;
class ContactListModel;
class ContactListView;
class PageBar;
class ProgressRing;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// "New group": the users the signed-in user has one-to-one chats with, a
// search over them, the chosen ones as ticks and chips, a name, and the
// creation on the service. A creation ends in a dialog whose "OK" replaces
// the whole stack with "/home".
class GroupCreationScreen : public Page {
  Q_OBJECT
 public:
  explicit GroupCreationScreen(QWidget* parent = nullptr);

  QCoro::Task<> loadContacts();
  void searchContacts(const QString& query);
  void toggleContactSelection(const Contact& contact);
  QCoro::Task<> createGroup();

  // What the screen holds, for whoever looks at it.
  bool isLoading() const { return m_isLoading; }
  bool isCreating() const { return m_isCreating; }
  const std::optional<QString>& errorMessage() const { return m_errorMessage; }
  const QList<Contact>& selectedContacts() const { return m_selectedContacts; }
  const QList<Contact>& filteredContacts() const { return m_filteredContacts; }
  bool showsGroupNameSection() const { return m_showGroupNameSection; }

  PageBar* appBar() const { return m_bar; }
  QLineEdit* groupNameField() const { return m_groupNameController; }
  QLineEdit* searchField() const { return m_searchController; }
  QLabel* nameCounter() const { return m_counter; }
  QToolButton* createButton() const { return m_fab; }
  QPushButton* retryButton() const { return m_retry; }
  QPushButton* refreshButton() const { return m_refresh; }
  ContactListView* contactList() const { return m_list; }
  QWidget* chips() const { return m_chips; }
  // The visible texts of the body, top to bottom (for tests and screenshots).
  QLabel* membersHeading() const { return m_membersCount; }
  QLabel* availableHeading() const { return m_available; }
  QLabel* errorText() const { return m_errorText; }
  QToolButton* pictureButton() const { return m_camera; }

 signals:
  // A load ended, whichever way.
  void loadFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> showSuccessDialog(QString groupName, QString groupId);
  void showErrorSnackBar(const QString& message);
  void refresh();
  void rebuildChips();
  void applyLook();
  void applySpacing(double scale);
  void placeActionButton();
  void replaceAllWithHome();
  QWidget* buildForm();

  QList<Contact> m_selectedContacts;
  bool m_showGroupNameSection = false;
  bool m_isCreating = false;
  QList<Contact> m_filteredContacts;
  QList<Contact> m_allContacts;
  bool m_isLoading = true;
  std::optional<QString> m_errorMessage;

  PageBar* m_bar;
  ProgressRing* m_barRing;
  QStackedWidget* m_body;
  QWidget* m_loadingPage;
  QLabel* m_loadingText;
  QWidget* m_errorPage;
  QLabel* m_errorText;
  AppIcon* m_errorIcon;
  QSpacerItem* m_loadingGap = nullptr;
  QSpacerItem* m_errorGaps[2] = {};
  QPushButton* m_retry;
  QScrollArea* m_form;
  QToolButton* m_camera;
  QVBoxLayout* m_formColumn = nullptr;
  QHBoxLayout* m_nameRow = nullptr;
  QAction* m_searchIcon = nullptr;
  QWidget* m_nameSection;
  QLineEdit* m_groupNameController;
  QLabel* m_counter;
  QLineEdit* m_searchController;
  QLabel* m_membersCount;
  QLabel* m_selectedHeading;
  QWidget* m_chips;
  ChipFlow* m_chipFlow;
  QWidget* m_emptyList;
  QVBoxLayout* m_emptyColumn = nullptr;
  AppIcon* m_emptyIcon;
  QLabel* m_emptyText;
  QPushButton* m_refresh;
  QLabel* m_available;
  QWidget* m_listBox;
  ContactListModel* m_model;
  ContactListView* m_list;
  QToolButton* m_fab;
  ProgressRing* m_fabRing;
};
