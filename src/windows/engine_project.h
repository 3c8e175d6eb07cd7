// What the UI engine runs: the asset bundle, the ICU data file and the
// application library inside the data folder, and the entry point's arguments.
#ifndef TAVELO_WINDOWS_ENGINE_PROJECT_H
#define TAVELO_WINDOWS_ENGINE_PROJECT_H

#include <string>
#include <vector>

class EngineProject {
 public:
  // Paths relative to the executable's folder.
  explicit EngineProject(const std::wstring& dataFolder);

  const std::wstring& AssetsPath() const { return m_assetsPath; }
  const std::wstring& IcuDataPath() const { return m_icuDataPath; }
  const std::wstring& AppLibraryPath() const { return m_appLibraryPath; }
  // Empty: the application's default entry point.
  const std::string& EntrypointName() const { return m_entrypointName; }
  const std::vector<std::string>& EntrypointArguments() const { return m_entrypointArguments; }
  void SetEntrypointArguments(std::vector<std::string> arguments) { m_entrypointArguments = std::move(arguments); }
  int GpuPreference() const { return m_gpuPreference; }
  int UiThreadPolicy() const { return m_uiThreadPolicy; }

 private:
  std::wstring m_assetsPath;
  std::wstring m_icuDataPath;
  std::wstring m_appLibraryPath;
  std::string m_entrypointName;
  std::vector<std::string> m_entrypointArguments;
  int m_gpuPreference;
  int m_uiThreadPolicy;
};

#endif  // TAVELO_WINDOWS_ENGINE_PROJECT_H
