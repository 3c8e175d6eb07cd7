// A small test harness for the Windows test programs, which run under Wine
// where GoogleTest is not built: named cases, checks that report the values,
// and a main that runs the case named on the command line (or all of them).
#ifndef TAVELO_TESTS_WINDOWS_CHECK_H
#define TAVELO_TESTS_WINDOWS_CHECK_H

#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace check {

struct Case {
  const char* name;
  void (*run)();
};

// A static inside an inline function: the list is built at its first use, even when that is a
// Registration made during static initialisation, and all source files share the one list.
inline std::vector<Case>& Cases() {
  static std::vector<Case> cases;
  return cases;
}

inline int& Failures() {
  static int failures = 0;
  return failures;
}

// Constructing one at namespace scope adds the case before main starts.
struct Registration {
  Registration(const char* name, void (*run)()) { Cases().push_back({name, run}); }
};

// Needs an operator<< for the type. The overloads below put strings in quotes, so that an empty
// one can be seen in a report.
template <typename T>
std::string Show(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
inline std::string Show(const std::string& value) { return "\"" + value + "\""; }
inline std::string Show(const char* value) { return value ? Show(std::string(value)) : "(null)"; }

inline void Fail(const char* file, int line, const std::string& what) {
  std::printf("%s:%d: FAILED: %s\n", file, line, what.c_str());
  // Flushed so that the report survives if the case crashes right after.
  std::fflush(stdout);
  ++Failures();
}

template <typename A, typename B>
bool Equal(const char* file, int line, const char* expression, const A& actual, const B& expected) {
  if (actual == expected) return true;
  Fail(file, line, std::string(expression) + ": got " + Show(actual) + ", expected " + Show(expected));
  return false;
}

inline int Main(int argc, char** argv) {
  int ran = 0;
  for (const Case& c : Cases()) {
    if (argc > 1 && std::strcmp(argv[1], c.name) != 0) continue;
    // The count runs across cases, so a case has failed when the count grew while it ran.
    int before = Failures();
    std::printf("[ RUN  ] %s\n", c.name);
    std::fflush(stdout);
    c.run();
    std::printf("[ %s ] %s\n", Failures() == before ? " OK " : "FAIL", c.name);
    std::fflush(stdout);
    ++ran;
  }
  if (ran == 0) {
    std::printf("no case named %s\n", argc > 1 ? argv[1] : "(any)");
    // A misspelt name ends with 2, apart from the 1 of a failed check, and never passes as
    // success.
    return 2;
  }
  return Failures() == 0 ? 0 : 1;
}

}  // namespace check

// Ends on an open function header, so the braces after the macro become the case's body.
#define CHECK_CASE(name)                                             \
  static void name();                                                \
  static const check::Registration name##_registration(#name, name); \
  static void name()

// Both checks yield a bool, so a case can write if (!CHECK(p)) return; before it uses p.
#define CHECK(condition) ((condition) ? true : (check::Fail(__FILE__, __LINE__, #condition), false))
#define CHECK_EQ(actual, expected) check::Equal(__FILE__, __LINE__, #actual, (actual), (expected))

#endif  // TAVELO_TESTS_WINDOWS_CHECK_H
