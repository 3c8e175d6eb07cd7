# Compiles through ccache where it is installed. Paths below the source folder
# are hashed relative to it, so clones and worktrees in other folders share
# the cache.
find_program(TAVELO_CCACHE ccache)
if(TAVELO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
                                  ${TAVELO_CCACHE})
endif()
