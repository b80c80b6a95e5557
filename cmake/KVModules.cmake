# kv_compile_alone(<folder> <sources>...)
# Keeps these sources of the folder out of the unity build: each defines a file-local name
# (in an unnamed namespace) that another source of its target defines too, which only
# separate compilation allows.
function(kv_compile_alone dir)
    list(TRANSFORM ARGN PREPEND ${dir}/)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# kv_package_links(<folder> <out>)
# The project's libraries a folder's library links: the packages its PACKAGE file uses
# (Classes/<x> is kv_<x>), so that the build links what the include rules allow and nothing else.
function(kv_package_links dir out)
    set(links)
    set(rules ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/PACKAGE)
    if(EXISTS ${rules})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rules})
        file(STRINGS ${rules} lines REGEX "^uses ")
        foreach(line ${lines})
            string(REGEX MATCHALL "Classes/[a-z]+" used "${line}")
            list(TRANSFORM used REPLACE "^Classes/" "kv_")
            list(APPEND links ${used})
        endforeach()
    endif()
    foreach(dep ${ARGN})
        if(dep MATCHES "^kv_(.+)$" AND EXISTS ${PROJECT_SOURCE_DIR}/Classes/${CMAKE_MATCH_1}/PACKAGE)
            message(FATAL_ERROR "${dir} names ${dep} in DEPS: a package's links come from its "
                                "PACKAGE file's uses")
        endif()
    endforeach()
    set(${out} ${links} ${ARGN} PARENT_SCOPE)
endfunction()

# kv_module(<target> DIR <folder> [SCREENS] [PCH <holder>] [ALONE <sources>...]
#           [EXCEPT <subfolders>...] [DEPS <targets>...])
# A static library of every source in one folder and its subfolders but the EXCEPT ones (a
# library of their own), linking the packages its PACKAGE file uses (kv_package_links) and DEPS,
# the platform layers and outside libraries. A folder with no sources yet
# becomes an interface library, so dependants link the same way either way.
# SCREENS marks a library of screens and their logic, which the sanitizer build compiles
# as such (cmake/KVSanitizers.cmake). PCH names the precompiled-header holder (default
# kv_pch_app, kv_pch_screens for SCREENS); ALONE names sources of the folder compiled
# outside the unity build (see kv_compile_alone).
function(kv_module target)
    cmake_parse_arguments(ARG "SCREENS" "DIR;PCH" "DEPS;ALONE;EXCEPT" ${ARGN})
    if(NOT ARG_PCH)
        set(ARG_PCH kv_pch_app)
        if(ARG_SCREENS)
            set(ARG_PCH kv_pch_screens)
        endif()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*/*.cpp)
    foreach(sub ${ARG_EXCEPT})
        list(FILTER sources EXCLUDE REGEX "/${ARG_DIR}/${sub}/")
    endforeach()
    kv_compile_alone(${ARG_DIR} ${ARG_ALONE})
    kv_package_links(${ARG_DIR} ARG_DEPS ${ARG_DEPS})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        kv_use_pch(${target} ${ARG_PCH})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# kv_test_paths(<target>)
# The test programs find the bundle, the sources and the build folder through
# KV_BUNDLE_DIR, KV_SOURCE_DIR and KV_BUILD_DIR, which call functions of
# tests/support/BuildPaths.h: the folders themselves are compiled into one generated
# source of kv_testing, so no other test source depends on where the tree lies and a
# compiler cache shares their objects between checkouts. The target reuses kv_pch_test.
function(kv_test_paths target)
    target_compile_definitions(${target} PRIVATE KV_BUNDLE_DIR=kvtest::bundleDir\(\)
        KV_SOURCE_DIR=kvtest::sourceDir\(\) KV_BUILD_DIR=kvtest::buildDir\(\))
    kv_use_pch(${target} kv_pch_test)
    if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
        # Otherwise the precompiled header declares them.
        target_compile_options(${target} PRIVATE
            -include ${PROJECT_SOURCE_DIR}/tests/support/BuildPaths.h)
    endif()
endfunction()

# kv_test_suite(<name> DIR <folder> [ALONE <sources>...] [SHARDS <n>] DEPS <targets>...)
# One test program per folder under tests/, registered with CTest and labelled
# with the folder's name. ALONE as for kv_module. SHARDS splits a long program's run into n
# CTest entries, <name>-1 ... <name>-n, each running every n-th test (GoogleTest's sharding),
# started before the other programs so that none of them is left running alone at the end.
function(kv_test_suite name)
    cmake_parse_arguments(ARG "" "DIR;SHARDS" "DEPS;ALONE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*/*.cpp)
    kv_compile_alone(${ARG_DIR} ${ARG_ALONE})
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${KV_TEST_UNITY_BATCH_SIZE})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} kv_testing GTest::gtest GTest::gmock)
    kv_test_paths(test_${name})
    add_dependencies(test_${name} kv_bundle)
    # One CTest entry per program: starting a sanitized process per test case costs more
    # than the tests themselves.
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES LABELS ${name})
        return()
    endif()
    foreach(shard RANGE 1 ${ARG_SHARDS})
        math(EXPR index "${shard} - 1")
        add_test(NAME ${name}-${shard} COMMAND test_${name} --gtest_brief=1)
        set_tests_properties(${name}-${shard} PROPERTIES LABELS ${name} COST 1000
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
    endforeach()
endfunction()
