# Included from resources/CMakeLists.txt: the interface pictures are drawn at build time into
# the bundle's top folder (never kept in the repository).
set(KV_PICGEN_STAMP ${CMAKE_CURRENT_BINARY_DIR}/pictures.stamp)
add_custom_command(OUTPUT ${KV_PICGEN_STAMP}
    COMMAND kv_picgen ${KV_BUNDLE_DIR} ${KV_PICGEN_STAMP} ${KV_RES}/db/exercise.tsv
    DEPENDS kv_picgen ${KV_RES}/db/exercise.tsv
    COMMENT "Drawing the interface pictures into bundle/"
    VERBATIM)
list(APPEND KV_BUNDLE_OUTPUTS ${KV_PICGEN_STAMP})
