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
find_program(TAVELO_LLD ld.lld)
if(TAVELO_LLD)
  add_link_options(-fuse-ld=lld)
endif()
