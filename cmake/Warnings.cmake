# Project-wide compiler flags: warnings for our own targets, sanitizers when asked.
function(tavelo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TAVELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(TAVELO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Qt's headers dominate compile time; every target compiles them once.
set(TAVELO_PCH_HEADERS <QtCore> <QtGui> <QtWidgets> <QtNetwork> <qcoro/qcorotask.h>)
function(tavelo_precompile target)
  target_precompile_headers(${target} PRIVATE ${TAVELO_PCH_HEADERS})
endfunction()
