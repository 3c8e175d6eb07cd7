#include "shell/app_view.h"

AppView::AppView(QWidget* parent) : QWidget(parent) {}

void AppView::holdFirstFrame() {
  if (!m_firstFrameOut) m_held = true;
}

void AppView::releaseFirstFrame() {
  if (!m_held) return;
  m_held = false;
  letFirstFrameOutWhenReady();
}

void AppView::setRoot(QWidget* root) {
  if (m_root == root) return;
  // Later, not now: the old root may be in the middle of the event that
  // replaces it (the failure screen's "Retry" button).
  if (m_root) {
    m_root->hide();
    m_root->deleteLater();
  }
  m_root = root;
  root->setParent(this);
  root->setGeometry(rect());
  root->show();
  letFirstFrameOutWhenReady();
}

void AppView::letFirstFrameOutWhenReady() {
  if (m_firstFrameOut || m_held || !m_root) return;
  m_firstFrameOut = true;
  emit firstFrameReady();
}

void AppView::resizeEvent(QResizeEvent*) {
  if (m_root) m_root->setGeometry(rect());
}
