# Compiles through ccache when it is installed, set so that a build of the same sources in
# another folder (another worktree, a fresh clone) hits what this one stored: paths under the
# source folder are hashed relative to it, the working directory stays out of the hash, and
# the debug information names files relative to the source folder. Precompiled headers need
# the sloppiness below: ccache cannot see which macros or time macros a .gch uses, and a .gch
# made moments before its users is otherwise "too new" to trust.
find_program(KV_CCACHE ccache)
find_program(KV_ENV env)
if(KV_CCACHE AND KV_ENV)
    set(KV_COMPILER_LAUNCHER ${KV_ENV}
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${KV_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${KV_COMPILER_LAUNCHER})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KV_COMPILER_LAUNCHER})
endif()
add_compile_options(-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=.)
