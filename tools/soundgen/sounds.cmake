# Included from resources/CMakeLists.txt: the timer sounds are made at build time into the
# bundle's top folder (never kept in the repository).
set(KV_SOUNDGEN_STAMP ${CMAKE_CURRENT_BINARY_DIR}/sounds.stamp)
add_custom_command(OUTPUT ${KV_SOUNDGEN_STAMP}
    COMMAND kv_soundgen ${KV_BUNDLE_DIR} ${KV_SOUNDGEN_STAMP}
    DEPENDS kv_soundgen
    COMMENT "Making the timer sounds in bundle/"
    VERBATIM)
list(APPEND KV_BUNDLE_OUTPUTS ${KV_SOUNDGEN_STAMP})
