# Settings that make the build cheaper without changing what it builds.
#
# TAVELO_DEBUG_INFO: "full" keeps the build type's own debug information;
# "lines" keeps line tables only (-g1), enough for sanitizer and crash stacks,
# and much less for the compiler to write and the linker to read.
set(TAVELO_DEBUG_INFO "full" CACHE STRING "Debug information: full or lines (-g1)")
set_property(CACHE TAVELO_DEBUG_INFO PROPERTY STRINGS full lines)
if(TAVELO_DEBUG_INFO STREQUAL "lines")
  foreach(config DEBUG RELWITHDEBINFO)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
elseif(NOT TAVELO_DEBUG_INFO STREQUAL "full")
  message(FATAL_ERROR "TAVELO_DEBUG_INFO is full or lines, not ${TAVELO_DEBUG_INFO}")
endif()

# The test programs and the shared library are many links of the same large
# objects; lld does them in a fraction of the time of the default linker.
# Debian's lld 16 is preferred to its default 14: it packs relative
# relocations (DT_RELR, read by glibc since 2.36), which shrinks the table the
# loader reads whole while it loads the application library from 98 KiB to 2.
find_program(TAVELO_LLD ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
find_program(TAVELO_LLD ld.lld)
if(TAVELO_LLD)
  # The compiler looks for the linker in the -B folder before its own.
  get_filename_component(lld_folder "${TAVELO_LLD}" DIRECTORY)
  add_link_options(-fuse-ld=lld -B${lld_folder})
  execute_process(COMMAND "${TAVELO_LLD}" --version OUTPUT_VARIABLE lld_version)
  if(lld_version MATCHES "LLD ([0-9]+)" AND CMAKE_MATCH_1 GREATER_EQUAL 15)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
endif()

# Batches (CMake's unity build): each library and test program compiles its
# files in batches, so the Qt, QCoro, gtest and standard headers are read, and
# their inline code compiled and instrumented, once per batch instead of once
# per file. A batch is one translation unit: file-local names (an anonymous
# namespace, `static`) must differ between the files of one library or test
# program. Batches of 16 took the libraries' sanitizer build about 15 % less
# processor time than batches of 8; most test programs fit in one batch of 8.
option(TAVELO_UNITY "Compile each library's and test program's files in batches" ON)
set(TAVELO_UNITY_LIBRARY_BATCH 16 CACHE STRING "Files per batch of a library")
set(TAVELO_UNITY_BATCH 8 CACHE STRING "Files per batch of a test program")

# tavelo_batched(<target> [<files per batch>]): the target compiles in batches,
# of TAVELO_UNITY_LIBRARY_BATCH files unless given.
function(tavelo_batched target)
  if(NOT TAVELO_UNITY)
    return()
  endif()
  set(size ${TAVELO_UNITY_LIBRARY_BATCH})
  if(ARGC GREATER 1)
    set(size ${ARGV1})
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${size})
  # In a batch, a type in a file's anonymous namespace counts as one from a
  # header to GCC, which then warns about every coroutine frame and member
  # that uses it; each file on its own has none.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Precompiled headers: the Qt, QCoro and standard headers most files include,
# compiled once per layer. A target reusing another's must be compiled with
# the same flags (position-independent or not, optimisation level), or GCC
# quietly reads the headers again.
option(TAVELO_PCH "Precompile the most-read headers" ON)

set(TAVELO_PCH_CORE
    <algorithm> <chrono> <functional> <memory> <optional> <vector>
    <QByteArray> <QDateTime> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QJsonValue>
    <QList> <QObject> <QPointer> <QString> <QStringList> <QUrl> <QVariantMap>
    <qcoro/qcorotask.h>)
set(TAVELO_PCH_WIDGETS
    ${TAVELO_PCH_CORE}
    <QColor> <QEvent> <QHBoxLayout> <QLabel> <QLineEdit> <QMouseEvent> <QPainter> <QPainterPath>
    <QPixmap> <QPushButton> <QToolButton> <QVBoxLayout> <QWidget>)
set(TAVELO_PCH_TESTS
    ${TAVELO_PCH_WIDGETS}
    <gmock/gmock.h> <gtest/gtest.h> <QSignalSpy> <QTemporaryDir> <QTest>)

# tavelo_precompiled(<target> <headers>...): precompiles the headers for the target.
# tavelo_precompiled(<target> REUSE_FROM <other>): uses the other target's.
function(tavelo_precompiled target)
  if(NOT TAVELO_PCH)
    return()
  endif()
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()
