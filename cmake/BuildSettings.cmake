# Deployment settings compiled into the application. The defaults suit a local
# run against the fake backend; a real deployment passes its own values with -D.
set(TAVELO_BACKEND_BASE_URL "https://127.0.0.1:8443" CACHE STRING
    "Backend base URL: https:// and the host, without a trailing slash")
set(TAVELO_DEVICE_CLIENT_ID "TaveloChatDesktop" CACHE STRING
    "Client identifier sent with the device login and logout record")
set(TAVELO_WALLPAPER_URL "" CACHE STRING "Public address of the conversation wallpaper picture")
set(TAVELO_FILE_ICONS_URL "" CACHE STRING "Public address of the folder of SVG file-type icons")

# Push-messaging options; never commit real values, pass them at configure time.
set(TAVELO_PUSH_API_KEY "" CACHE STRING "Push messaging: web API key")
set(TAVELO_PUSH_APP_ID "" CACHE STRING "Push messaging: app identifier")
set(TAVELO_PUSH_MESSAGING_SENDER_ID "" CACHE STRING "Push messaging: sender identifier (project number)")
set(TAVELO_PUSH_PROJECT_ID "" CACHE STRING "Push messaging: project identifier")
set(TAVELO_PUSH_AUTH_DOMAIN "" CACHE STRING "Push messaging: auth domain")
set(TAVELO_PUSH_STORAGE_BUCKET "" CACHE STRING "Push messaging: storage bucket")
set(TAVELO_PUSH_MEASUREMENT_ID "" CACHE STRING "Push messaging: measurement identifier")
