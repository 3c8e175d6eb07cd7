/*
 * Shows the camera with zoom and hint overlays and turns the first code with a value into the
 * route's result. Buttons, slider and pinch call the controller, and its stateChanged comes back
 * through refresh, so the controls mirror the controller's state. A detected capture goes to
 * onDetect, which lets one code pass, and on to a coroutine that asks for confirmation and then
 * removes the page with the code. The overlays lie in no layout and are placed by hand when the
 * body is resized.
 */
#include "settings/qr/qr_scane_screen.h"

#include <QGestureEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPinchGesture>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "navigation/navigator.h"
#include "settings/qr/camera_view.h"
#include "settings/qr/scanner_controller.h"
#include "support/async.h"
#include "support/log.h"
#include "widgets/keyboard_focus.h"
#include "widgets/message_dialog.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"

namespace {

constexpr int kActionIconSize = 32;
// The slider holds integers, so the zoom of 0 to 1 is mapped to 0 to 1000: 0.25 is step 250.
constexpr int kZoomSteps = 1000;
constexpr int kScannerSideMargin = 20;
constexpr int kZoomRowBottom = 120;
constexpr int kHintBottom = 50;

QToolButton* actionButton() {
  auto* button = new QToolButton;
  button->setAutoRaise(true);
  focusFromKeyboardOnly(button);
  button->setIconSize(QSize(kActionIconSize, kActionIconSize));
  button->setFixedSize(48, 48);
  return button;
}

}  // namespace

// Members are made in the order of their declaration: the controller must precede the view that
// uses it, and the view precedes the zoom row and the hint so that these later siblings lie above
// it.
QrScaneScreen::QrScaneScreen(QWidget* parent)
    : Page(parent),
      m_controller(new ScannerController(this)),
      m_bar(new PageBar(QStringLiteral("Scan QR Code"))),
      m_torch(actionButton()),
      m_camera(actionButton()),
      m_body(new QWidget),
      m_view(new CameraView(m_controller, m_body)),
      m_zoomRow(new QWidget(m_body)),
      m_zoomOut(new AppIcon(QStringLiteral("zoom_out"), Qt::white, 24)),
      m_zoom(new QSlider(Qt::Horizontal)),
      m_zoomIn(new AppIcon(QStringLiteral("zoom_in"), Qt::white, 24)),
      m_hint(new PlainLabel(QStringLiteral("Align QR code within the frame"), m_body)) {
  setObjectName(QStringLiteral("qrScanScreen"));
  setAutoFillBackground(true);
  m_torch->setObjectName(QStringLiteral("qrTorch"));
  m_camera->setObjectName(QStringLiteral("qrCameraSwitch"));
  m_torch->setAccessibleName(QStringLiteral("Torch"));
  m_zoom->setAccessibleName(QStringLiteral("Zoom"));
  m_camera->setAccessibleName(QStringLiteral("Switch camera"));
  m_bar->addTrailing(m_torch);
  m_bar->addTrailing(m_camera);

  auto* zoomLayout = new QHBoxLayout(m_zoomRow);
  zoomLayout->setContentsMargins(0, 0, 0, 0);
  zoomLayout->addWidget(m_zoomOut);
  m_zoom->setRange(0, kZoomSteps);
  zoomLayout->addWidget(m_zoom, 1);
  zoomLayout->addWidget(m_zoomIn);

  m_hint->setTextFormat(Qt::PlainText);
  m_hint->setAlignment(Qt::AlignCenter);
  m_hint->setContentsMargins(8, 4, 8, 4);
  m_hint->setAutoFillBackground(true);
  QPalette hintColours = m_hint->palette();
  // Black at 138 of 255, about 54 percent opaque, so the camera's picture shows through behind the
  // white text.
  hintColours.setColor(QPalette::Window, QColor(0, 0, 0, 138));
  m_hint->setPalette(hintColours);
  AppTextStyles::follow(m_hint, [](const QWidget*) { return AppTextStyles::text(16, QFont::Normal, Qt::white); });

  m_body->grabGesture(Qt::PinchGesture);
  m_body->installEventFilter(this);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_bar);
  column->addWidget(m_body, 1);

  connect(m_bar, &PageBar::backClicked, this, [this] {
    if (Navigator* shownBy = navigator()) shownBy->remove(this);
  });
  connect(m_torch, &QToolButton::clicked, m_controller, &ScannerController::toggleTorch);
  connect(m_camera, &QToolButton::clicked, m_controller, &ScannerController::switchCamera);
  connect(m_zoom, &QSlider::valueChanged, this,
          [this](int value) { m_controller->setZoomScale(static_cast<double>(value) / kZoomSteps); });
  connect(m_controller, &ScannerController::stateChanged, this, &QrScaneScreen::refresh);
  // The first picture changes the zoom icons' colour; later ones change nothing here.
  connect(m_controller, &ScannerController::frameChanged, this, &QrScaneScreen::refresh, Qt::SingleShotConnection);
  connect(m_controller, &ScannerController::detected, this, &QrScaneScreen::onDetect);
  AppearanceWatch::attach(this, [this] { refresh(); });
}

// The controller is a child, deleted only in the base destructor. Disposing it here stops the
// camera while this screen's members still exist, so a signal sent during the stop finds them
// whole.
QrScaneScreen::~QrScaneScreen() { m_controller->dispose(); }

// The pinch's factor counts from its start, so the zoom of that moment is kept: from 0.5, a factor
// of 1.5 gives 0.75, and 3 is held at 1. Multiplying the current zoom instead would compound the
// factor at each step.
void QrScaneScreen::beginPinch() { m_zoomAtPinchStart = m_controller->state().zoomScale; }

void QrScaneScreen::updatePinch(double scaleFactor) {
  m_controller->setZoomScale(scanner_rules::pinchZoom(m_zoomAtPinchStart, scaleFactor));
}

bool QrScaneScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_body) {
    if (event->type() == QEvent::Resize) placeOverlays();
    if (event->type() == QEvent::Gesture) {
      auto* gestures = static_cast<QGestureEvent*>(event);
      if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
        if (pinch->state() == Qt::GestureStarted) beginPinch();
        // The total factor is the one since the start, as updatePinch expects; scaleFactor would
        // cover just the last step.
        if (pinch->state() == Qt::GestureUpdated) updatePinch(pinch->totalScaleFactor());
        gestures->accept(pinch);
        return true;
      }
    }
  }
  return Page::eventFilter(watched, event);
}

void QrScaneScreen::placeOverlays() {
  const QSize area = m_body->size();
  m_view->setGeometry(QRect(QPoint(0, 0), area));
  const int rowHeight = m_zoomRow->sizeHint().height();
  // In a body of 400 x 700, a row 24 high lies at y = 700 - 120 - 24 = 556 and is 360 wide.
  m_zoomRow->setGeometry(kScannerSideMargin, area.height() - kZoomRowBottom - rowHeight,
                         area.width() - 2 * kScannerSideMargin, rowHeight);
  const QSize hint = m_hint->sizeHint().boundedTo(area);
  m_hint->setGeometry((area.width() - hint.width()) / 2, area.height() - kHintBottom - hint.height(), hint.width(),
                      hint.height());
}

void QrScaneScreen::onDetect(const ScanCapture& capture) {
  if (m_handled) return;
  const std::optional<QString> code = scanner_rules::firstCode(capture);
  // A capture with nothing but binary codes has no value here and leaves scanning open for the
  // next one.
  if (!code) return;
  logLine(QStringLiteral("Barcode found! ") + *code);
  // Set before the dialog opens: the controller goes on reading frames meanwhile, and a later
  // capture would otherwise open another dialog.
  m_handled = true;
  startDetached(handleScanResult(*code), QStringLiteral("the scanned code's dialog"));
}

// Takes the code by value, because the coroutine outlives the call and a reference could dangle
// after the wait.
QCoro::Task<> QrScaneScreen::handleScanResult(QString code) {
  auto self = guarded(this);
  Navigator* shownBy = navigator();
  if (!shownBy) co_return;
  const bool confirmed = co_await MessageDialog::show(
      shownBy, new MessageDialog(QStringLiteral("Scan Successful"), QStringLiteral("Scanned Code: ") + code));
  // The screen may have been closed or destroyed during the wait, so the guard is asked before the
  // screen is used again, and its navigator is looked up anew.
  if (!confirmed || !self.shown()) co_return;
  if (Navigator* navigator = self->navigator()) navigator->remove(self.get(), code);
}

void QrScaneScreen::refresh() {
  const ThemeData theme = AppTheme::current();
  QPalette page = palette();
  page.setColor(QPalette::Window, theme.dark ? QColor(Qt::black) : QColor(Qt::white));
  setPalette(page);
  m_bar->setColours(theme.appBarBackground, theme.appBarForeground);
  const ScannerState& state = m_controller->state();
  const bool lit = state.torch == TorchState::On;
  m_torch->setIcon(AppIcon::icon(lit ? QStringLiteral("flash_on") : QStringLiteral("flash_off"),
                                 lit ? QColor(Qt::yellow) : QColor(Qt::gray), kActionIconSize));
  m_camera->setIcon(AppIcon::icon(
      state.facing == CameraFacing::Front ? QStringLiteral("camera_front") : QStringLiteral("camera_rear"), Qt::white,
      kActionIconSize));
  // White over the camera's picture; without one, the page's own icon colour,
  // so the icons do not vanish into a white page.
  const QColor zoomIcons = m_controller->frame().isNull() ? theme.icon : QColor(Qt::white);
  m_zoomOut->setColor(zoomIcons);
  m_zoomIn->setColor(zoomIcons);
  // Without the blocker, setValue would emit valueChanged and send the rounded step back as a new
  // zoom: 0.1234 shows as step 123 and would return as 0.123.
  const QSignalBlocker quiet(m_zoom);
  m_zoom->setValue(qRound(state.zoomScale * kZoomSteps));
}
