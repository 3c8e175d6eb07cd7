#pragma once

#include <qcoro/qcorotask.h>
#include <QString>

#include "navigation/page.h"
#include "records/profile_model.h"

class BusyLayer;
class PageBar;
class ProfileEditField;
class QPushButton;
class QToolButton;
class ProgressRing;

// The editor of the signed-in user's own profile: first and last name, birth
// date (from a calendar), about, company and designation. It sends the whole
// profile in one request, the e-mail address and mobile number as loaded, and
// closes with the result true once the service confirms.
class UpdateProfile : public Page {
  Q_OBJECT
 public:
  explicit UpdateProfile(profileModel profile, QWidget* parent = nullptr);

  bool isSaving() const { return m_isSaving; }
  ProfileEditField* field(const QString& label) const;
  ProfileEditField* birthDateField() const { return m_birthDateCtrl; }
  QToolButton* checkButton() const { return m_check; }
  QPushButton* saveButton() const { return m_save; }

  QCoro::Task<> updateData();
  QCoro::Task<> selectDate();

 signals:
  void saveFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  ProfileEditField* buildEditField(const QString& label, const QString& value, int maxLines = 1);
  void refresh();
  void setSaving(bool saving);

  profileModel m_profile;
  ProfileEditField* m_firstNameCtrl;
  ProfileEditField* m_lastNameCtrl;
  ProfileEditField* m_birthDateCtrl;
  ProfileEditField* m_aboutCtrl;
  ProfileEditField* m_companyCtrl;
  ProfileEditField* m_designationCtrl;
  // Sent as loaded; the form does not show them.
  QString m_emailCtrl;
  QString m_mobileCtrl;
  bool m_isSaving = false;

  PageBar* m_bar;
  QToolButton* m_check;
  QPushButton* m_save;
  ProgressRing* m_saveSpinner;
  BusyLayer* m_cover;
  QWidget* m_body;
};
