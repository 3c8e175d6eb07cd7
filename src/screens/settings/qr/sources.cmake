list(APPEND settings_sources
  settings/qr/camera_view.cpp
  settings/qr/camera_view.h
  settings/qr/qr_scane_screen.cpp
  settings/qr/qr_scane_screen.h
  settings/qr/scanner_controller.cpp
  settings/qr/scanner_controller.h
  settings/qr/scanner_state.cpp
  settings/qr/scanner_state.h)
