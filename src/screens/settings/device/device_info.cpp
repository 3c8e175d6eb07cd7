/*
 * Shows a report of device facts on a page that moves from a progress ring to either a failure
 * text or a scrolling sheet. A queued call after construction starts gather(), which measures the
 * window, awaits getFullDeviceInfo() and stores the map in m_deviceInfo; refresh() then has the
 * sheet built from it. Copying the whole report and sharing it read that same map and sort it into
 * categories afresh, so screen, text and picture share one source. The coroutines hold a guard on
 * the page and go through it when they touch the page after an await, since it may have closed
 * meanwhile.
 */
#include "settings/device/device_info.h"

#include <cmath>
#include <memory>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "desktop/clipboard.h"
#include "files/private_temp_folder.h"
#include "files/save_file.h"
#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "platform/share_sheet.h"
#include "settings/device/device_info_gathering.h"
#include "settings/device/device_info_sheet.h"
#include "settings/device/share_options_sheet.h"
#include "settings/page_parts.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/progress_ring.h"

using namespace std::chrono_literals;

namespace {

const QString kSubject = QStringLiteral("Device Information");
constexpr double kPictureRatio = 3.0;

QColor barColour(bool dark) { return dark ? QColor::fromRgba(0xFF1F1F1F) : QColor(Qt::white); }

// The button shows just an icon, so its tip doubles as the accessible name for screen readers. The
// icon and its size are set in refresh(), which knows the scale and the text colour.
QToolButton* barAction(const QString& tip) {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The picture of `content` at three device pixels per logical pixel.
QByteArray pngOf(QWidget* content) {
  // Content of 400 by 900 logical pixels gives an image of 1200 by 2700. An empty size would give
  // an image that cannot be painted on, so it is refused first; the exceptions here end up in the
  // notice of shareAsScreenshot().
  const QSize logical = content->size();
  if (logical.isEmpty()) throw MessageException(QStringLiteral("RenderObject not found"));
  QImage picture(int(std::ceil(logical.width() * kPictureRatio)), int(std::ceil(logical.height() * kPictureRatio)),
                 QImage::Format_ARGB32_Premultiplied);
  // Set before the painter starts, so that it scales logical coordinates by three and the content
  // fills the whole image.
  picture.setDevicePixelRatio(kPictureRatio);
  picture.fill(AppTheme::getBackgroundColor(false));
  QPainter painter(&picture);
  // DrawChildren without DrawWindowBackground leaves out the sheet's own background, so the colour
  // filled in above shows between the cards.
  content->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG") || bytes.isEmpty())
    throw MessageException(QStringLiteral("Failed to encode image"));
  return bytes;
}

// Returns the path written. QSaveFile collects the bytes in a temporary file until the commit, so
// a failed write leaves no half picture at the path, which is released before the exception
// leaves.
QString writePicture(const QByteArray& png) {
  const std::optional<QString> path = PrivateTempFolder::instance().pathFor(QStringLiteral("device_info.png"));
  if (!path) throw MessageException(QStringLiteral("No private temporary folder"));
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly) || !save_file::writeAll(file, png) || !save_file::commitFlushed(file)) {
    PrivateTempFolder::instance().release(*path);
    throw MessageException(QStringLiteral("The picture could not be written"));
  }
  return *path;
}

}  // namespace

DeviceInfo::DeviceInfo(QWidget* parent)
    : Page(parent),
      m_bar(new PageBar(QStringLiteral("Device Information"))),
      m_copyAll(barAction(QStringLiteral("Copy All"))),
      m_share(barAction(QStringLiteral("Share"))),
      m_body(new QStackedWidget),
      m_progress(new ProgressRing(AppTheme::blue(), 3)),
      m_failure(new PlainLabel(QStringLiteral("Unable to fetch device info"))),
      m_scroll(new QScrollArea) {
  setObjectName(QStringLiteral("deviceInfoScreen"));
  setAutoFillBackground(true);
  m_bar->addTrailing(m_copyAll);
  m_bar->addTrailing(m_share);

  m_failure->setAlignment(Qt::AlignCenter);
  page_parts::scrollVertically(m_scroll);
  // The pages are added in the order of State: 0 the ring for Gathering, 1 the text for Failed, 2
  // the scroll area for Ready. refresh() uses the state's number as the index, so both orders must
  // change together.
  m_body->addWidget(page_parts::centred(m_progress));
  m_body->addWidget(m_failure);
  m_body->addWidget(m_scroll);

  page_parts::layOut(this, m_bar, m_body);
  connect(m_copyAll, &QToolButton::clicked, this, &DeviceInfo::copyAllToClipboard);
  connect(m_share, &QToolButton::clicked, this,
          [this] { startDetached(showShareOptions(), QStringLiteral("_showShareOptions")); });
  AppearanceWatch::attach(this, [this] { refresh(); });
  // The gathering starts once the screen stands in its window, whose size it reports.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(gather(), QStringLiteral("_getFullDeviceInfo")); }, Qt::QueuedConnection);
}

// A width of 300 gives 0.8 and is raised to 0.85, 450 gives 1.2, and 800 gives 2.13 and is cut to
// 1.3. From 488 pixels up the scale is the same number, so it gives refresh() no reason to rebuild
// the sheet.
double DeviceInfo::scaleFor(int windowWidth) { return std::clamp(windowWidth / 375.0, 0.85, 1.3); }

QCoro::Task<> DeviceInfo::gather() {
  auto self = guarded(this);
  measureWindow();
  std::optional<device_info_rules::InfoMap> info;
  try {
    // Called in the middle of the gathering, when the page may already be deleted; the QPointer is
    // then null and empty metrics are returned. Otherwise it reads the members that resizeEvent()
    // keeps current.
    std::function<WindowMetrics()> metrics = [screen = QPointer<DeviceInfo>(this)] {
      return screen ? WindowMetrics{screen->m_screenSize, screen->m_devicePixelRatio} : WindowMetrics{};
    };
    info = co_await getFullDeviceInfo(std::move(metrics));
  } catch (...) {
    logLine(QStringLiteral("❌ Error gathering device info: ") + currentFailureText());
  }
  if (!self.shown()) co_return;
  // After an exception info is still empty, so a failed gathering and one without rows both end in
  // Failed. The state is set before refresh(), which depends on it, and the signal comes last,
  // when the sheet is in place.
  self->m_deviceInfo = std::move(info);
  self->m_state = self->m_deviceInfo && !self->m_deviceInfo->isEmpty() ? State::Ready : State::Failed;
  self->refresh();
  emit self->gatheringFinished();
}

void DeviceInfo::measureWindow() {
  const QWidget* top = window();
  m_screenSize = QSizeF(top->size());
  m_devicePixelRatio = top->devicePixelRatioF();
}

// --- copying and sharing

void DeviceInfo::copyToClipboard(const QString& label, const QString& value) {
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(label + QStringLiteral(": ") + value);
  showNotice(QStringLiteral("Copied ") + label + QStringLiteral(" to clipboard"), NoticeKind::Confirmation, 2s);
}

void DeviceInfo::copyAllToClipboard() {
  if (!m_deviceInfo) return;
  if (auto* clipboard = ServiceRegistry::instance().find<platform::Clipboard>())
    clipboard->setText(device_info_rules::reportText(device_info_rules::categorizeInfo(*m_deviceInfo)));
  showNotice(QStringLiteral("All device info copied to clipboard"), NoticeKind::Confirmation, 2s);
}

QCoro::Task<> DeviceInfo::showShareOptions() {
  auto self = guarded(this);
  const std::optional<ShareOptionsSheet::Choice> choice = co_await ShareOptionsSheet::choose(navigator());
  if (!choice || !self.shown()) co_return;
  if (*choice == ShareOptionsSheet::Choice::Screenshot)
    co_await self->shareAsScreenshot();
  else
    co_await self->shareAsText();
}

QCoro::Task<> DeviceInfo::shareAsText() {
  auto self = guarded(this);
  auto* sheet = ServiceRegistry::instance().find<platform::ShareSheet>();
  if (!sheet || !m_deviceInfo) co_return;
  platform::ShareRequest request;
  request.text = device_info_rules::reportText(device_info_rules::categorizeInfo(*m_deviceInfo));
  request.subject = kSubject;
  co_await sheet->share(request, this);
  if (self) emit self->shareFinished();
}

QCoro::Task<> DeviceInfo::shareAsScreenshot() {
  auto self = guarded(this);
  // pictureContent() dereferences the map, so this check has to come first.
  if (!m_deviceInfo) co_return;
  auto content = pictureContent();
  co_await Clock::current().sleep(300ms);
  try {
    const QByteArray png = pngOf(content.get());
    // The widgets are not needed once the PNG bytes exist, so they go before the file is written
    // and the share sheet is awaited.
    content.reset();
    const QString written = writePicture(png);
    auto* sheet = ServiceRegistry::instance().find<platform::ShareSheet>();
    if (!sheet) throw MessageException(QStringLiteral("No share sheet on this computer"));
    platform::ShareRequest request;
    request.subject = kSubject;
    request.files = QStringList{written};
    co_await sheet->share(request, self.get());
  } catch (...) {
    const QString failure = currentFailureText();
    if (self.shown()) self->showNotice(QStringLiteral("Screenshot failed: ") + failure, NoticeKind::Themed);
  }
  // The picture stays until the application quits, when the private temporary
  // folder goes with it: what the sheet handed on ("Copy" puts its path on the
  // clipboard, "Open folder" opens its folder) is used after the sheet closed.
  if (self) emit self->shareFinished();
}

std::unique_ptr<DeviceInfoSheet> DeviceInfo::pictureContent() const {
  const int width = window()->width();
  // The picture's content is laid out and painted off screen, never shown.
  auto content = std::make_unique<DeviceInfoSheet>(device_info_rules::categorizeInfo(*m_deviceInfo),
                                                   DeviceInfoSheet::Use::Picture, scaleFor(width));
  content->setAttribute(Qt::WA_DontShowOnScreen);
  content->setFixedWidth(width);
  content->show();
  // heightForWidth() is the height the wrapped rows need at this width; where the layout has no
  // such dependence it is -1 and the size hint is used. pngOf() takes the image's size from the
  // result.
  content->resize(width,
                  content->heightForWidth(width) > 0 ? content->heightForWidth(width) : content->sizeHint().height());
  return content;
}

// --- looks

void DeviceInfo::refresh() {
  const double s = scaleFor(window()->width());
  const bool dark = AppTheme::current().dark;
  const QColor text = AppTheme::getTextColor(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, AppTheme::getBackgroundColor(false));
  setPalette(colours);
  m_bar->setColours(barColour(dark), text);
  // As high as the title needs where it wraps in a narrow window.
  m_bar->setMinimumHeight(qRound(56 * s));
  m_bar->setTitleFont(18 * s, QFont::Medium);
  const int icon = qRound(24 * s);
  m_copyAll->setIcon(AppIcon::icon(QStringLiteral("content_copy"), text, icon));
  m_share->setIcon(AppIcon::icon(QStringLiteral("share"), text, icon));
  for (QToolButton* action : {m_copyAll, m_share}) {
    action->setIconSize(QSize(icon, icon));
    action->setVisible(m_state == State::Ready);
  }
  AppTextStyles::apply(m_failure, AppTextStyles::text(16, QFont::Normal, text));
  // The sheet takes its sizes and colours when it is built, so a new scale or a switch between
  // light and dark needs a new one. Otherwise the sheet stays, and its scroll position with it.
  if (m_state == State::Ready && (!m_sheet || m_builtScale != s || m_builtDark != dark)) rebuildSheet();
  m_body->setCurrentIndex(int(m_state));
}

void DeviceInfo::rebuildSheet() {
  const double s = scaleFor(window()->width());
  m_sheet = new DeviceInfoSheet(device_info_rules::categorizeInfo(*m_deviceInfo), DeviceInfoSheet::Use::Screen, s);
  m_sheet->setAutoFillBackground(false);
  connect(m_sheet, &DeviceInfoSheet::copyRequested, this, &DeviceInfo::copyToClipboard);
  m_scroll->setWidget(m_sheet);  // the earlier sheet goes with it
  m_builtScale = s;
  m_builtDark = AppTheme::current().dark;
}

void DeviceInfo::resizeEvent(QResizeEvent* event) {
  Page::resizeEvent(event);
  measureWindow();
}
