# Third-party libraries, each exposed as an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
# libphonenumber ships neither a CMake package nor a pkg-config file; its headers are in the
# compiler's own include path.
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
add_library(kv_phonenumber INTERFACE IMPORTED)
target_link_libraries(kv_phonenumber INTERFACE ${PHONENUMBER_LIBRARY})
# minizip by its library alone: its sources include <minizip/unzip.h>, so the flags of the
# modules that link it stay as they are.
add_library(kv_minizip INTERFACE IMPORTED)
target_link_libraries(kv_minizip INTERFACE ${MINIZIP_LINK_LIBRARIES})
if(KV_TESTS)
    find_package(GTest REQUIRED)
endif()
if(KV_BENCH)
    find_package(benchmark REQUIRED)
endif()
