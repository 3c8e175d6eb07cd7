/*
 * Lets the user change the theme and the font scale and put both back to their defaults.
 * ThemeManager holds the real values: each control starts one of its operations, and its changed
 * signal leads to refresh, which writes the resulting state back into the controls. That loop
 * needs guards, so that showing a value does not count as the user choosing it. m_fontScale is
 * read when the page is built and sizes the page's own parts, while the slider and the percentages
 * show the manager's current scale.
 */
#include "settings/theme_settings_screen.h"

#include <cmath>

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "look/appearance_watch.h"
#include "look/notice_kind.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "settings/button_pair.h"
#include "settings/eliding_push_button.h"
#include "settings/icon_row.h"
#include "settings/settings_card.h"
#include "settings/settings_look.h"
#include "settings/settings_question_dialog.h"
#include "settings/settings_rules.h"
#include "settings/toggle_switch.h"
#include "support/async.h"
#include "widgets/page_bar.h"
#include "widgets/plain_label.h"
#include "widgets/snack_bar.h"

namespace {

const QColor kInactiveTrack = QColor::fromRgba(0xFFE0E0E0);
// Serves both as the slider's last position and as the number of positions per 1.0 of scale. The
// two agree only because the range spans exactly 1.0, so a different range or step needs two
// separate numbers.
constexpr int kSliderSteps = 10;  // 0.8 to 1.8 in tenths

// The theme manager's operations are started, not awaited; their failures are logged.
void start(QCoro::Task<> operation, const char* what) {
  startDetached(std::move(operation), QString::fromLatin1(what));
}

QString percentText(double scale) { return QString::number(settings_rules::fontPercent(scale)) + QLatin1Char('%'); }

int sliderPosition(double scale) {
  // Rounding is needed because tenths are inexact: 0.9 - 0.8 times 10 comes to 0.9999999999999998,
  // which a plain cast would turn into position 0 instead of 1.
  return static_cast<int>(std::lround((scale - ThemeManager::minimumFontScale) * kSliderSteps));
}

}  // namespace

ThemeSettingsScreen::ThemeSettingsScreen(QWidget* parent)
    : Page(parent),
      m_themeManager(ThemeManager::instance()),
      m_fontScale(m_themeManager.fontScale()),
      m_bar(new PageBar(QStringLiteral("Theme & Font Size"))) {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 0);
  column->setSpacing(16);
  // The build functions also fill the member pointers to the rows, the switch and the slider, and
  // the cards stand in the order of this list.
  for (QWidget* card : {buildThemeCard(), buildFontCard(), buildResetCard()}) {
    m_cards.append(card);
    column->addWidget(card);
  }
  column->addSpacing(static_cast<int>(32 * m_fontScale));
  column->addStretch(1);
  QScrollArea* scroll = settings_look::scrolling(content);

  settings_look::stackUnderBar(this, m_bar, scroll);

  connect(m_bar, &PageBar::backClicked, this, [this] { navigator()->remove(this); });
  // Connected after the cards are built, since refresh uses the widgets made there.
  connect(&m_themeManager, &ThemeManager::changed, this, [this] { refresh(); });
  AppearanceWatch::attach(this, [this] { refresh(); });
}

QWidget* ThemeSettingsScreen::buildThemeCard() {
  auto* card = new SettingsCard;
  m_switch = new ToggleSwitch;
  m_switch->setAccessibleName(QStringLiteral("Dark Mode"));
  // Title and subtitle start empty because they depend on the theme; refresh fills them in.
  m_themeRow =
      new IconRow(new AppIcon(QStringLiteral("light_mode"), AppTheme::blue(), 28 * m_fontScale), {}, {}, m_switch);
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->addWidget(m_themeRow);
  // A click on the row goes straight to the manager, and the switch follows through refresh.
  connect(m_themeRow, &QAbstractButton::clicked, this, [this] { start(m_themeManager.toggleTheme(), "toggleTheme"); });
  // Every way of flipping the switch (a click, Space, an assistive tool's
  // toggle) flips the theme; the switch then shows the manager's theme, and
  // showing it, which flips the switch too, changes nothing.
  connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
    // After a row click turns the theme dark, refresh checks the switch and this runs with on and
    // isDark() both true, so nothing starts. When the user flips the switch the two differ, and
    // the theme is toggled once.
    if (on != m_themeManager.isDark()) start(m_themeManager.toggleTheme(), "toggleTheme");
  });
  return card;
}

QWidget* ThemeSettingsScreen::buildFontCard() {
  auto* card = new SettingsCard;
  m_fontRow = new IconRow(new AppIcon(QStringLiteral("text_fields"), AppTheme::blue(), 28 * m_fontScale),
                          QStringLiteral("Font Size"), {});
  m_slider = new QSlider(Qt::Horizontal);
  m_slider->setAccessibleName(QStringLiteral("Font Size"));
  m_slider->setRange(0, kSliderSteps);
  // A click on the groove or a Page key moves by one tenth. QSlider's usual page step of 10 would
  // cross the whole range at once.
  m_slider->setPageStep(1);
  m_slider->setTickInterval(1);
  // The handle is 18 high on a groove of 4, so margins of -7 above and below let it overhang: 4 +
  // 7 + 7 = 18. A radius of 9, half its size, makes it round.
  m_slider->setStyleSheet(
      QStringLiteral("QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
                     "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
                     "QSlider::handle:horizontal { background: %2; width: 18px; height: 18px;"
                     " margin: -7px 0; border-radius: 9px; }")
          .arg(kInactiveTrack.name(), AppTheme::blue().name()));
  // The filter reports when the slider moves or changes size, so that the floating label can
  // follow.
  m_slider->installEventFilter(this);
  // The label is a child of the card but is in no layout; placeSliderLabel positions it by hand
  // over the handle.
  m_sliderLabel = new PlainLabel(card);
  m_sliderLabel->setAlignment(Qt::AlignCenter);
  m_sliderLabel->setStyleSheet(
      QStringLiteral("QLabel { background: %1; color: white; border-radius: 4px; padding: 2px 6px; }")
          .arg(AppTheme::blue().name()));
  m_sliderLabel->hide();

  // In a narrow window at a large font scale the two buttons stand one above
  // the other, and only a row too narrow even for one label cuts it.
  m_decrease = new ElidingPushButton(AppIcon::icon(QStringLiteral("remove"), AppTheme::blue(), int(20 * m_fontScale)),
                                     QStringLiteral("Decrease"));
  m_increase = new ElidingPushButton(AppIcon::icon(QStringLiteral("add"), Qt::white, int(20 * m_fontScale)),
                                     QStringLiteral("Increase"));
  m_decrease->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 8px;"
                                           " background: transparent; }")
                                .arg(AppTheme::blue().name()));
  m_increase->setStyleSheet(
      QStringLiteral("QPushButton { border: none; border-radius: 8px; padding: 8px; background: %1; color: white; }")
          .arg(AppTheme::blue().name()));
  for (QPushButton* button : {m_decrease, m_increase}) {
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(int(20 * m_fontScale), int(20 * m_fontScale)));
  }
  auto* buttons = new ButtonPair(m_decrease, m_increase);
  buttons->setSpacing(static_cast<int>(16 * m_fontScale));

  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 8, 0, 16);
  layout->addWidget(m_fontRow);
  auto* controls = new QVBoxLayout;
  controls->setContentsMargins(16, 0, 16, 0);
  controls->setSpacing(12);
  controls->addWidget(m_slider);
  controls->addWidget(buttons);
  layout->addLayout(controls);

  // A click on the row itself returns the font to its normal scale.
  connect(m_fontRow, &QAbstractButton::clicked, this,
          [this] { start(m_themeManager.setFontScale(1.0), "setFontScale"); });
  connect(m_slider, &QSlider::valueChanged, this, [this](int position) {
    // Position 3 gives (0.8 × 10 + 3) / 10 = 1.1. It is the inverse of sliderPosition, and the two
    // must change together.
    const double scale = (ThemeManager::minimumFontScale * kSliderSteps + position) / kSliderSteps;
    start(m_themeManager.setFontScale(scale), "setFontScale");
  });
  // The label is visible only while the handle is held down, and it has to be placed at once
  // because the handle may have moved since the last time.
  connect(m_slider, &QSlider::sliderPressed, this, [this] {
    m_sliderLabel->show();
    placeSliderLabel();
  });
  connect(m_slider, &QSlider::sliderReleased, m_sliderLabel, &QWidget::hide);
  connect(m_decrease, &QPushButton::clicked, this,
          [this] { start(m_themeManager.decreaseFontScale(), "decreaseFontScale"); });
  connect(m_increase, &QPushButton::clicked, this,
          [this] { start(m_themeManager.increaseFontScale(), "increaseFontScale"); });
  return card;
}

QWidget* ThemeSettingsScreen::buildResetCard() {
  auto* card = new SettingsCard;
  card->setBackground(AppTheme::pdfIconColor());
  m_resetRow = new IconRow(
      new AppIcon(QStringLiteral("restart_alt"), noticeColour(NoticeKind::Failure), 28 * m_fontScale),
      QStringLiteral("Reset to Defaults"), QStringLiteral("Reset theme and font size to default settings"),
      new AppIcon(QStringLiteral("arrow_forward_ios"), noticeColour(NoticeKind::Failure), 16 * m_fontScale));
  auto* layout = new QVBoxLayout(card);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->addWidget(m_resetRow);
  // The row asks first; the reset itself is started in confirmReset.
  connect(m_resetRow, &QAbstractButton::clicked, this, &ThemeSettingsScreen::showResetConfirmationDialog);
  return card;
}

// A click handler can't await, so the coroutine is started detached.
void ThemeSettingsScreen::showResetConfirmationDialog() {
  startDetached(confirmReset(), QStringLiteral("reset dialog"));
}

QCoro::Task<> ThemeSettingsScreen::confirmReset() {
  auto self = guarded(this);
  // A local copy, so that the notice after the await can use the size without reading a member.
  const double f = m_fontScale;
  auto* dialog = new SettingsQuestionDialog(
      QStringLiteral("Reset Settings"),
      QStringLiteral("Are you sure you want to reset all theme and font size settings to defaults?"),
      QStringLiteral("Cancel"), QStringLiteral("Reset"), noticeColour(NoticeKind::Failure),
      {.title = 18 * f, .text = 13 * f, .refusal = 15 * f, .answer = 13 * f});
  const Navigator::DialogOptions options;
  const QVariant answer = co_await navigator()->showDialog(dialog, options);
  // A dialog closed without either button gives an empty QVariant, which toBool() reads as false,
  // so this counts as a no.
  if (!self.shown() || !answer.toBool()) co_return;
  start(self->m_themeManager.resetToDefaults(), "resetToDefaults");
  showSnackBar(self.get(), settings_look::sizedNotice(NoticeKind::Information,
                                                      QStringLiteral("Settings reset to defaults"), 13 * f));
}

bool ThemeSettingsScreen::eventFilter(QObject* watched, QEvent* event) {
  // The handle's place depends on the slider's width and position, so either event puts the label
  // back over it.
  if (watched == m_slider && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) placeSliderLabel();
  // The event is passed on, so the slider still handles it.
  return Page::eventFilter(watched, event);
}

// Asks the style where the handle is drawn and centres the label above it. QSlider's own
// initStyleOption is protected, so the option is filled in by hand with the fields for the
// orientation, the range and the position.
void ThemeSettingsScreen::placeSliderLabel() {
  QStyleOptionSlider option;
  option.initFrom(m_slider);
  option.orientation = Qt::Horizontal;
  option.minimum = m_slider->minimum();
  option.maximum = m_slider->maximum();
  option.sliderPosition = m_slider->sliderPosition();
  option.sliderValue = m_slider->value();
  const QRect handle = m_slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
  // The label takes the size of its current text first, because the steps below use its width and
  // height.
  m_sliderLabel->adjustSize();
  // The handle's rectangle is in the slider's coordinates, but move() expects those of the label's
  // parent.
  const QPoint centre = m_slider->mapTo(m_sliderLabel->parentWidget(), handle.center());
  // With the centre at (100, 50), a handle 18 high and a label of 40 × 20, the label goes to x =
  // 100 - 20 = 80 and y = 50 - 18 - 20 = 12.
  m_sliderLabel->move(centre.x() - m_sliderLabel->width() / 2, centre.y() - handle.height() - m_sliderLabel->height());
  // Keeps the label above the card's other children where they overlap.
  m_sliderLabel->raise();
}

void ThemeSettingsScreen::refresh() {
  // f sizes the page's own parts, while scale below is the current value being shown; they differ
  // once the user has changed the font.
  const double f = m_fontScale;
  const bool dark = m_themeManager.isDark();
  const double scale = m_themeManager.fontScale();
  const QColor primary = AppTheme::getTextColor();
  const QColor secondary = AppTheme::getTextColor(false);
  settings_look::colourBar(m_bar, 18 * f);

  m_themeRow->icon()->setSymbol(dark ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"));
  m_themeRow->setTitle(dark ? QStringLiteral("Dark Mode") : QStringLiteral("Light Mode"));
  m_themeRow->setSubtitle(dark ? QStringLiteral("Switch to light theme") : QStringLiteral("Switch to dark theme"));
  m_switch->setChecked(dark);

  m_fontRow->setSubtitle(QStringLiteral("Current: ") + percentText(scale));
  {
    // Without the blocker setValue would emit valueChanged, and the handler would send the scale
    // back to the manager rounded to a tenth.
    const QSignalBlocker quiet(m_slider);
    // While the user holds the handle its position is theirs, so it is left alone.
    if (!m_slider->isSliderDown()) m_slider->setValue(sliderPosition(scale));
  }
  m_sliderLabel->setText(percentText(scale));
  AppTextStyles::apply(m_sliderLabel, AppTextStyles::text(12 * f, QFont::Medium, Qt::white));
  // Comes after the new text and font, since going from 90% to 100% changes the label's width and
  // so its centre.
  if (m_sliderLabel->isVisible()) placeSliderLabel();

  for (IconRow* row : {m_themeRow, m_fontRow}) {
    AppTextStyles::apply(row->titleLabel(), AppTextStyles::text(16 * f, QFont::Medium, primary));
    AppTextStyles::apply(row->subtitleLabel(), AppTextStyles::text(13 * f, QFont::Normal, secondary));
  }
  AppTextStyles::apply(m_resetRow->titleLabel(),
                       AppTextStyles::text(16 * f, QFont::Medium, noticeColour(NoticeKind::Failure)));
  AppTextStyles::apply(m_resetRow->subtitleLabel(),
                       AppTextStyles::text(13 * f, QFont::Normal, noticeColour(NoticeKind::Failure)));
  m_decrease->setFont(AppTextStyles::text(13 * f, QFont::Medium).font);
  m_increase->setFont(AppTextStyles::text(13 * f, QFont::Medium).font);
  // Repeats the sheet from buildFontCard with a text colour added, because a new sheet replaces
  // the old one whole. HexArgb keeps the alpha of the theme's text colour.
  m_decrease->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 8px;"
                                           " background: transparent; color: %2; }")
                                .arg(AppTheme::blue().name(), primary.name(QColor::HexArgb)));
  m_decrease->setIcon(AppIcon::icon(QStringLiteral("remove"), primary, static_cast<int>(20 * f)));
  // Cards without a colour of their own look up the theme's colour while painting, so they need a
  // repaint to show a new theme.
  for (QWidget* card : m_cards) card->update();
}
