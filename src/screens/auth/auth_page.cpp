#include "auth/auth_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "auth/auth_theme_switch.h"
#include "navigation/navigator.h"
#include "widgets/rounded_dialog.h"
#include "widgets/snack_bar.h"

namespace {
constexpr int kSwitchInset = 16;  // from the top and the end edge of the page
constexpr auto kNoticeDuration = std::chrono::seconds(3);
const QColor kNoticeRed = QColor::fromRgba(0xFFE16B6B);
}  // namespace

AuthPage::AuthPage(QWidget* parent)
    : QWidget(parent),
      m_scroll(new QScrollArea(this)),
      m_content(new QVBoxLayout),
      m_themeSwitch(new ThemeSwitch(this)) {
  setAutoFillBackground(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  body->setAutoFillBackground(false);
  m_scroll->viewport()->setAutoFillBackground(false);
  auto* centred = new QVBoxLayout(body);
  centred->addStretch(1);
  centred->addLayout(m_content);
  centred->addStretch(1);
  m_content->setContentsMargins(0, 0, 0, 0);
  m_content->setSpacing(0);
  m_scroll->setWidget(body);
  m_themeSwitch->raise();
}

Navigator* AuthPage::navigator() const { return navigatorOf(this); }

bool AuthPage::isStillShown() const {
  const Navigator* shownBy = navigator();
  return shownBy && shownBy->isShown(this);
}

void AuthPage::replaceWith(const QString& name, const QVariantMap& arguments) {
  Navigator* shownBy = navigator();
  if (!shownBy || !shownBy->isShown(this)) return;
  while (shownBy->isDialogOnTop() || shownBy->topPage() != this) shownBy->pop();
  shownBy->pushReplacementNamed(name, arguments);
}

void AuthPage::showRedNotice(const QString& text, QMargins margins) {
  if (!isStillShown()) return;
  SnackBarNotice notice;
  notice.message = text;
  notice.background = kNoticeRed;
  notice.duration = kNoticeDuration;
  notice.margins = margins;
  showSnackBar(this, std::move(notice));
}

int AuthPage::windowWidth() const { return window()->width(); }

void AuthPage::setTopInset(int inset) {
  m_topInset = inset;
  placeChildren();
}

void AuthPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeChildren();
}

void AuthPage::placeChildren() {
  m_scroll->setGeometry(0, m_topInset, width(), qMax(0, height() - m_topInset));
  const QSize size = m_themeSwitch->sizeHint();
  m_themeSwitch->setGeometry(width() - kSwitchInset - size.width(), kSwitchInset, size.width(), size.height());
  m_themeSwitch->raise();
}
