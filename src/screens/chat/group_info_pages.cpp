/*
 * Keeps one application-wide page factory, stored by the setter and called for each requested
 * group page.
 */
#include "chat/group_info_pages.h"

namespace {
GroupInfoPageFactory& factory() {
  static GroupInfoPageFactory pages;
  return pages;
}
}  // namespace

void setGroupInfoPages(GroupInfoPageFactory pages) { factory() = std::move(pages); }

QWidget* groupInfoPageFor(const chatModel& chat) { return factory() ? factory()(chat) : nullptr; }
