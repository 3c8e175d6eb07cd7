# The group screens: creation, and the group information page with its
# member, name and picture operations.
set(group_sources
  group/add_member_dialog.cpp
  group/add_member_dialog.h
  group/chip_flow.cpp
  group/chip_flow.h
  group/group_created_dialog.cpp
  group/group_created_dialog.h
  group/group_creation_screen.cpp
  group/group_creation_screen.h
  group/group_name_dialog.cpp
  group/group_name_dialog.h
  group/group_progress_dialog.cpp
  group/group_progress_dialog.h
  group/group_rules.cpp
  group/group_rules.h
  group/groupinfo_screen.cpp
  group/groupinfo_screen.h
  group/member_menu.cpp
  group/member_menu.h
  group/member_search_delegate.cpp
  group/member_search_delegate.h)
