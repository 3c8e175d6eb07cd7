list(APPEND settings_sources
  settings/device/device_info.cpp
  settings/device/device_info.h
  settings/device/device_info_gathering.cpp
  settings/device/device_info_gathering.h
  settings/device/device_info_rules.cpp
  settings/device/device_info_rules.h
  settings/device/device_info_sheet.cpp
  settings/device/device_info_sheet.h
  settings/device/long_press_watch.cpp
  settings/device/long_press_watch.h
  settings/device/notificationscreen.cpp
  settings/device/notificationscreen.h
  settings/device/share_options_sheet.cpp
  settings/device/share_options_sheet.h)
