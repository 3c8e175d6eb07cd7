# tavelo_icon_font(<target>): builds the icon font into <target>, cut down to
# the icons the sources name (src/ui/look/icon_font_subset.py): the first
# screen then reads 20 KiB of it instead of most of the system's 340. Without
# Python's font tools (Debian's python3-fonttools, for the system's Python) or
# the font's package, <target> gets look/icon_font_missing.cpp and the system's
# whole font is used.
set(TAVELO_ICON_FONT /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf)
set(TAVELO_ICON_NAME_MAP /usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss)
find_program(TAVELO_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)

function(tavelo_icon_font target)
  set(look ${PROJECT_SOURCE_DIR}/src/ui/look)
  set(tools FALSE)
  if(TAVELO_FONT_PYTHON AND EXISTS ${TAVELO_ICON_FONT} AND EXISTS ${TAVELO_ICON_NAME_MAP})
    execute_process(COMMAND ${TAVELO_FONT_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE no_font_tools
                    OUTPUT_QUIET ERROR_QUIET)
    if(no_font_tools EQUAL 0)
      set(tools TRUE)
    endif()
  endif()
  if(NOT tools)
    message(STATUS "The icon font is not cut down (no python3-fonttools or no Material Icons): the system's is used")
    target_sources(${target} PRIVATE ${look}/icon_font_missing.cpp)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
  set(font_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/icon_font_data.cpp)
  add_custom_command(OUTPUT ${font_cpp}
    COMMAND ${TAVELO_FONT_PYTHON} ${look}/icon_font_subset.py ${TAVELO_ICON_FONT} ${TAVELO_ICON_NAME_MAP}
            ${PROJECT_SOURCE_DIR}/src ${font_cpp}
    DEPENDS ${look}/icon_font_subset.py ${TAVELO_ICON_FONT} ${TAVELO_ICON_NAME_MAP} ${sources}
    COMMENT "Cutting the icon font down to the icons the sources name" VERBATIM)
  target_sources(${target} PRIVATE ${font_cpp})
  set_source_files_properties(${font_cpp} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
