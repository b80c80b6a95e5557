# Third-party libraries, each exposed as an imported target.
option(KV_STATIC_LIBS "Link the third-party libraries that have static archives statically" OFF)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CURL REQUIRED)
# OpenSSL stays shared in every build: the display's HTTP library (cpp-httplib) loads it anyway.
find_package(OpenSSL REQUIRED)
# The optimised program (scripts/configure-release) takes the static archives where Debian has
# them: every shared library costs each start its loading and the resolving of its symbols
# across all the others (seventy of them, a fifth of the start's CPU time). The sanitizer build
# keeps the shared libraries, which its many test programs link faster.
if(KV_STATIC_LIBS)
    set(CMAKE_FIND_LIBRARY_SUFFIXES .a .so)
endif()
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json REQUIRED)
# kv_pkg_static(<prefix>)
# With KV_STATIC_LIBS, the imported target PkgConfig::<prefix> links what pkg-config --static
# names, each by its archive where there is one (else its shared library); the C library's
# own parts stay shared.
function(kv_pkg_static prefix)
    if(NOT KV_STATIC_LIBS)
        return()
    endif()
    set(libs)
    foreach(name ${${prefix}_STATIC_LIBRARIES})
        if(name MATCHES "^(c|m|dl|rt|pthread)$")
            list(APPEND libs ${name})
            continue()
        endif()
        find_library(KV_LIB_${name} ${name} HINTS ${${prefix}_STATIC_LIBRARY_DIRS} REQUIRED)
        list(APPEND libs ${KV_LIB_${name}})
    endforeach()
    set_property(TARGET PkgConfig::${prefix} PROPERTY INTERFACE_LINK_LIBRARIES ${libs})
endfunction()
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
kv_pkg_static(CAIRO)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(GIF REQUIRED)
find_package(PNG REQUIRED)
# libphonenumber ships neither a CMake package nor a pkg-config file; its headers are in the
# compiler's own include path.
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
add_library(kv_phonenumber INTERFACE IMPORTED)
target_link_libraries(kv_phonenumber INTERFACE ${PHONENUMBER_LIBRARY})
if(KV_STATIC_LIBS)
    # Its archive names none of what it needs: protobuf and the parts of Abseil both use.
    foreach(name protobuf absl_hash absl_raw_hash_set absl_city absl_low_level_hash
                 absl_strings absl_strings_internal absl_throw_delegate absl_raw_logging_internal)
        find_library(KV_LIB_${name} ${name} REQUIRED)
        target_link_libraries(kv_phonenumber INTERFACE ${KV_LIB_${name}})
    endforeach()
    target_link_libraries(kv_phonenumber INTERFACE ICU::i18n ICU::uc ICU::data ZLIB::ZLIB)
    # The archive of SQLite compresses with zlib.
    set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
endif()
# libcurl's headers alone: the program loads the library itself on its first HTTPS exchange
# (Platform/net/CurlLibrary.h), so that a start does not load it and the thirty it needs.
add_library(kv_curl_headers INTERFACE IMPORTED)
target_include_directories(kv_curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
# minizip by its library alone: its sources include <minizip/unzip.h>, so the flags of the
# modules that link it stay as they are.
add_library(kv_minizip INTERFACE IMPORTED)
target_link_libraries(kv_minizip INTERFACE ${MINIZIP_LINK_LIBRARIES} ZLIB::ZLIB)
if(KV_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KV_BENCH)
    find_package(benchmark REQUIRED)
endif()
