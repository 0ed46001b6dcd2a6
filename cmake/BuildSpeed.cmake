# What keeps a build cheap without changing what it builds: a fast linker where one is
# installed, and line tables rather than full debug information in debug builds unless asked.

# mold first, lld next; both are far faster than the default linker on the large links.
if(NOT PENDARI_LINKER)
    find_program(PENDARI_MOLD mold)
    find_program(PENDARI_LLD ld.lld)
    if(PENDARI_MOLD)
        set(PENDARI_LINKER mold)
    elseif(PENDARI_LLD)
        set(PENDARI_LINKER lld)
    endif()
endif()
if(PENDARI_LINKER)
    message(STATUS "Linker: ${PENDARI_LINKER}")
    add_link_options(-fuse-ld=${PENDARI_LINKER})
endif()

# Line tables give backtraces with file and line at a fraction of the size and link time;
# PENDARI_FULL_DEBUG_INFO=ON brings back everything a debugger shows.
if(NOT PENDARI_FULL_DEBUG_INFO)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
endif()

# gcc collects its garbage each time its heap grows by a third past a few MiB; a unit of ours
# holds hundreds of MiB, so it collects over and over. Later collections cost each compiler
# some 100 MiB more and save about a twentieth of every compile; the code is the same.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(--param=ggc-min-expand=100 --param=ggc-min-heapsize=524288)
endif()
