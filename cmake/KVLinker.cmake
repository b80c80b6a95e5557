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
