# tavelo_layer(<target> FORBID <Qt module>...): the target's own sources may not
# include a header of those modules, even spelled with its module folder
# (<QtWidgets/QWidget>); checked at configure time, so a lower layer that
# reaches for a higher one fails to build.
function(tavelo_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "FORBID")
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  list(JOIN layer_FORBID "|" modules)
  foreach(source ${sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${folder}/${source})
    endif()
    if(NOT source MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${source} hits REGEX "^[ \t]*#[ \t]*include[ \t]*<(${modules})/")
    if(hits)
      message(FATAL_ERROR "${source} belongs to ${target}, which may not include ${hits}")
    endif()
  endforeach()
endfunction()

# tavelo_app_part(<target>): an object library whose objects go into the shared
# application library (src/app). Each function gets a section of its own, so
# the library's link can place the ones start-up runs together. Its files
# compile in batches (cmake/BuildSpeed.cmake).
function(tavelo_app_part target)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${target} PRIVATE -ffunction-sections)
  tavelo_target_warnings(${target})
  tavelo_batched(${target})
endfunction()
