list(APPEND settings_sources
  settings/credentials/account_form_dialog.cpp
  settings/credentials/account_form_dialog.h
  settings/credentials/credential_field.cpp
  settings/credentials/credential_field.h
  settings/credentials/credential_rules.cpp
  settings/credentials/credential_rules.h
  settings/credentials/manage_credentials_screen.cpp
  settings/credentials/manage_credentials_screen.h
  settings/page_parts.cpp
  settings/page_parts.h)
