# Precompiled headers. Holder targets each precompile one set of headers once per build, and
# every target of that kind reuses the holder's header (REUSE_FROM) instead of parsing the
# standard library and the heavy third-party headers again in each source:
#   kv_pch_core     the standard library, nlohmann-json and ICU: Platform/foundation, the tools;
#   kv_pch_app      core with cairo and SQLite: the other libraries and the benchmarks;
#   kv_pch_screens  the same headers for the screens' libraries and the program;
#   kv_pch_test     app with GoogleTest and the test programs' build paths: the test programs
#                   and their shared helpers.
# The screens' and the tests' holders differ from the others only by the sanitizers of the
# sanitizer build (cmake/KVSanitizers.cmake); elsewhere they are the same holders.
# A reusing target is compiled with the same options as its holder; macros of its own (the
# display's cpp-httplib settings, the test paths) are fine as long as no precompiled header
# reads them. cpp-httplib is left out: only the display and its tests read it, and every other
# source would pay for loading it.

set(KV_PCH_STD_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstdio>
    <cstdlib> <deque> <filesystem> <fstream> <functional> <limits> <map> <memory> <mutex>
    <optional> <set> <sstream> <string> <string_view> <system_error> <thread> <utility>
    <variant> <vector>)
set(KV_PCH_CORE_HEADERS ${KV_PCH_STD_HEADERS}
    <nlohmann/json.hpp> <unicode/locid.h> <unicode/uchar.h> <unicode/unistr.h>)
set(KV_PCH_APP_HEADERS ${KV_PCH_CORE_HEADERS} <cairo.h> <sqlite3.h>)
set(KV_PCH_TEST_HEADERS ${KV_PCH_APP_HEADERS} <gtest/gtest.h> <tests/support/BuildPaths.h>)

# kv_pch_holder(<name> HEADERS <headers>... DEPS <targets>... [OPTIONS <options>...])
# DEPS give the include folders the headers need; OPTIONS are the compile options of the holder
# and of every target that reuses it. A holder with the same headers and options as an earlier
# one is that one under a second name.
function(kv_pch_holder name)
    cmake_parse_arguments(ARG "" "" "HEADERS;DEPS;OPTIONS" ${ARGN})
    string(SHA1 key "${ARG_HEADERS}|${ARG_OPTIONS}")
    get_property(same GLOBAL PROPERTY KV_PCH_WITH_${key})
    if(same)
        set_property(GLOBAL PROPERTY KV_PCH_HOLDER_${name} ${same})
        return()
    endif()
    set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header of ${name}.\n")
    add_library(${name} OBJECT ${source})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_compile_options(${name} PRIVATE ${ARG_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
    set_property(GLOBAL PROPERTY KV_PCH_WITH_${key} ${name})
    set_property(GLOBAL PROPERTY KV_PCH_HOLDER_${name} ${name})
    set_property(GLOBAL PROPERTY KV_PCH_OPTIONS_${name} ${ARG_OPTIONS})
endfunction()

set(kv_core_deps ICU::i18n ICU::uc ICU::data nlohmann_json::nlohmann_json PkgConfig::PLIST
    Threads::Threads)
set(kv_app_deps ${kv_core_deps} PkgConfig::CAIRO PkgConfig::TURBOJPEG SQLite::SQLite3 ZLIB::ZLIB
    OpenSSL::Crypto)
# One holder per kind of code of cmake/KVSanitizers.cmake.
kv_pch_holder(kv_pch_core HEADERS ${KV_PCH_CORE_HEADERS} DEPS ${kv_core_deps}
    OPTIONS ${KV_FLAGS_FULL})
kv_pch_holder(kv_pch_app HEADERS ${KV_PCH_APP_HEADERS} DEPS ${kv_app_deps}
    OPTIONS ${KV_FLAGS_FULL})
kv_pch_holder(kv_pch_screens HEADERS ${KV_PCH_APP_HEADERS} DEPS ${kv_app_deps}
    OPTIONS ${KV_FLAGS_SCREENS})
if(KV_TESTS)
    kv_pch_holder(kv_pch_test HEADERS ${KV_PCH_TEST_HEADERS} DEPS ${kv_app_deps} GTest::gtest
        OPTIONS ${KV_FLAGS_TEST})
endif()

# kv_use_pch(<target> <holder>)
# The target is compiled with the holder's options, as its precompiled header needs. It also
# gets the include folders of the holder's headers, which the compiler needs should it ever
# read the header set as text instead of the precompiled one.
function(kv_use_pch target holder)
    get_property(pch GLOBAL PROPERTY KV_PCH_HOLDER_${holder})
    get_property(options GLOBAL PROPERTY KV_PCH_OPTIONS_${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
    target_compile_options(${target} PRIVATE ${options})
    if(NOT holder STREQUAL "kv_pch_core")
        target_include_directories(${target} SYSTEM PRIVATE
            $<TARGET_PROPERTY:PkgConfig::CAIRO,INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
endfunction()
