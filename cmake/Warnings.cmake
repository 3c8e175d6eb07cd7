# Project-wide compiler flags: warnings for our own targets, sanitizers when asked.
function(tavelo_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TAVELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The application's code is optimised for debugging (-Og): it compiled in
# three fifths of the time -O1 took under the sanitizers (46 s against 75 s
# for one batch of the core library), for a suite about 5 % slower.
if(TAVELO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all -Og)
  add_link_options(-fsanitize=address,undefined)
endif()

# tavelo_test_code(): the targets of the calling folder and those below it are
# test code (test programs, the harness, the fake backend). With the
# sanitizers they are built without optimisation: the application's own code
# keeps -Og and so most of its speed, while optimising the tests' many template-heavy
# expectations took about twice the processor time of compiling them for
# hardly a faster run. They keep AddressSanitizer but not the undefined
# behaviour checks, which are meant for the application's code: in the tests'
# expectations those checks took a third of the compile time (72 s against
# 46 s for one batch of the attachment tests).
macro(tavelo_test_code)
  if(TAVELO_SANITIZE)
    add_compile_options(-O0 -fno-sanitize=undefined)
  endif()
endmacro()

