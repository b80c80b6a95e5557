# Links with lld (scripts/setup installs it): every sanitizer test program holds most of the
# application, and GNU ld spends several times as long on each. -DKV_LINKER=bfd (or gold,
# mold) chooses another; an empty value keeps the compiler's own.
include(CheckLinkerFlag)
if(NOT DEFINED KV_LINKER)
    check_linker_flag(CXX -fuse-ld=lld KV_HAS_LLD)
    if(KV_HAS_LLD)
        set(KV_LINKER lld)
    endif()
endif()
set(KV_LINKER "${KV_LINKER}" CACHE STRING "Linker passed to -fuse-ld (empty: the compiler's own)")
if(KV_LINKER)
    add_link_options(-fuse-ld=${KV_LINKER})
endif()
# lld spreads a link over every core by default; the build already runs as many jobs as there
# are cores, and one thread a link costs a quarter less CPU time (test_myapp 2.7 instead of
# 3.7 CPU-seconds, four links each way).
if(KV_LINKER STREQUAL "lld")
    add_link_options(-Wl,--threads=1)
endif()
