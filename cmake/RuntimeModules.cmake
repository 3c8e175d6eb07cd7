# tavelo_runtime_module(<target>): a module the application library loads at
# run time from its own folder (src/ui/desktop/beside_library.h). It is built
# there, and linked beside `app_internals` too, the same library with every
# symbol exported that the test programs load; its soname matches `app`'s, so
# a module that takes symbols from the application library binds to whichever
# of the two a process loaded. Every symbol it takes must be defined: a
# missing one fails its link, not the feature it serves.
include(GNUInstallDirs)
function(tavelo_runtime_module target)
  target_link_options(${target} PRIVATE -Wl,-z,defs)
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:app>)
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:app_internals>
                     COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${target}>
                             $<TARGET_FILE_DIR:app_internals>/$<TARGET_FILE_NAME:${target}>)
  tavelo_target_warnings(${target})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()
