# ccache when present. CI builds in a fresh clone elsewhere, so paths are hashed relative to
# the source tree; precompiled headers need the pch sloppiness or every hit is a miss.
find_program(PENDARI_CCACHE ccache)
if(PENDARI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${PENDARI_CCACHE})
endif()
