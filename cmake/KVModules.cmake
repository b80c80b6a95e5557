# kv_module(<target> DIR <folder> [DEPS <targets>...])
# A static library of every source in one folder. A folder with no sources yet
# becomes an interface library, so dependants link the same way either way.
function(kv_module target)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*/*.cpp)
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# kv_test_suite(<name> DIR <folder> DEPS <targets>...)
# One test program per folder under tests/, registered with CTest and labelled
# with the folder's name.
function(kv_test_suite name)
    cmake_parse_arguments(ARG "" "DIR" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp ${ARG_DIR}/*/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} kv_testing GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE
        KV_BUNDLE_DIR="${KV_BUNDLE_DIR}" KV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        KV_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_dependencies(test_${name} kv_bundle)
    # One CTest entry per program: starting a sanitized process per test case costs more
    # than the tests themselves.
    add_test(NAME ${name} COMMAND test_${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS ${name})
endfunction()
