#pragma once

namespace kvtest {

// The folders of this build, for KV_BUNDLE_DIR, KV_SOURCE_DIR and KV_BUILD_DIR: the bundle,
// the source tree and the build folder. Defined in a source that CMake writes.
const char* bundleDir();
const char* sourceDir();
const char* buildDir();

}  // namespace kvtest
