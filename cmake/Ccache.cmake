# ccache when present. CI builds in a fresh clone elsewhere, so paths are hashed relative to
# the source tree; precompiled headers need the pch sloppiness or every hit is a miss. The
# cache is sized for this project (one dev and one release build hold about 10 GB), so a second
# build of the same commit finds everything; a CCACHE_MAXSIZE of the caller's own wins. Depend
# mode takes the compiler's own dependency list instead of running the preprocessor again on a
# miss, which would read the 300 MB precompiled header a second time for every file.
find_program(PENDARI_CCACHE ccache)
if(PENDARI_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    if(DEFINED ENV{CCACHE_MAXSIZE})
        set(PENDARI_CCACHE_MAXSIZE "$ENV{CCACHE_MAXSIZE}")
    else()
        set(PENDARI_CCACHE_MAXSIZE 20G)
    endif()
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_MAXSIZE=${PENDARI_CCACHE_MAXSIZE}
        CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${PENDARI_CCACHE})
endif()
