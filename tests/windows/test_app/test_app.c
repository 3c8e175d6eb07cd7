/* The application library for the tests: its default entry point writes the
   arguments it was given, hex-encoded, to the engine's log. */
#include <windows.h>

#include <stdio.h>

__declspec(dllexport) int main(int argc, char** argv) {
  char path[4096];
  DWORD length = GetEnvironmentVariableA("TAVELO_ENGINE_LOG", path, sizeof(path));
  if (length == 0 || length >= sizeof(path)) return 0;
  FILE* file = fopen(path, "ab");
  if (!file) return 0;
  fprintf(file, "app_main %d\n", argc);
  for (int i = 0; i < argc; ++i) {
    fprintf(file, "app_argument %d ", i);
    if (!argv[i][0]) fputc('-', file);
    for (const char* p = argv[i]; *p; ++p) fprintf(file, "%02x", (unsigned char)*p);
    fputc('\n', file);
  }
  fclose(file);
  return 0;
}
