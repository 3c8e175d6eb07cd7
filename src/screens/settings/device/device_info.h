#pragma once

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QSizeF>

#include "navigation/page.h"
#include "settings/device/device_info_rules.h"

class DeviceInfoSheet;
class PageBar;
class ProgressRing;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// Facts about this computer, the window, the application and the network,
// gathered once when the screen opens and shown by category; one row or the
// whole report can be copied, and the report shared as text or as a picture.
class DeviceInfo : public Page {
  Q_OBJECT
 public:
  explicit DeviceInfo(QWidget* parent = nullptr);

  enum class State { Gathering, Failed, Ready };
  State state() const { return m_state; }
  const std::optional<device_info_rules::InfoMap>& deviceInfo() const { return m_deviceInfo; }

  void copyToClipboard(const QString& label, const QString& value);
  void copyAllToClipboard();
  QCoro::Task<> showShareOptions();
  QCoro::Task<> shareAsText();
  QCoro::Task<> shareAsScreenshot();
  // What the shared picture shows, laid out off screen at the window's width
  // (the report gathered).
  std::unique_ptr<DeviceInfoSheet> pictureContent() const;

  PageBar* bar() const { return m_bar; }
  QToolButton* copyAllButton() const { return m_copyAll; }
  QToolButton* shareButton() const { return m_share; }
  QLabel* failureText() const { return m_failure; }
  DeviceInfoSheet* sheet() const { return m_sheet; }

  // The layout scale: window width / 375, kept within 0.85 to 1.3.
  static double scaleFor(int windowWidth);

 signals:
  void gatheringFinished();
  void shareFinished();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<> gather();
  void measureWindow();
  void refresh();
  void rebuildSheet();

  std::optional<device_info_rules::InfoMap> m_deviceInfo;
  State m_state = State::Gathering;
  std::optional<QSizeF> m_screenSize;
  std::optional<double> m_devicePixelRatio;

  PageBar* m_bar;
  QToolButton* m_copyAll;
  QToolButton* m_share;
  QStackedWidget* m_body;
  ProgressRing* m_progress;
  QLabel* m_failure;
  QScrollArea* m_scroll;
  DeviceInfoSheet* m_sheet = nullptr;
  double m_builtScale = 0;
  bool m_builtDark = false;
};
