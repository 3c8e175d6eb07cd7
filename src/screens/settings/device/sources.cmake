list(APPEND settings_sources
  settings/device/device_info_gathering.cpp
  settings/device/device_info_gathering.h
  settings/device/device_info_rules.cpp
  settings/device/device_info_rules.h)
