/*
 * Joins the data folder to three fixed names: "data" gives "data\icudtl.dat" for the ICU file.
 */
#include "engine_project.h"

#include "ui_engine.h"

EngineProject::EngineProject(const std::wstring& dataFolder)
    : m_assetsPath(dataFolder + L"\\" + UI_ENGINE_ASSET_FOLDER_NAME),
      m_icuDataPath(dataFolder + L"\\icudtl.dat"),
      m_appLibraryPath(dataFolder + L"\\app.so"),
      m_gpuPreference(UI_ENGINE_GPU_PREFERENCE_DEFAULT),
      m_uiThreadPolicy(UI_ENGINE_UI_THREAD_POLICY_DEFAULT) {}
