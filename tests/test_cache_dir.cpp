// Linked into every test binary: what the code under test caches on disk goes
// to a folder of the build tree, whether the binary runs under CTest or by
// hand, so tests never read or fill the cache of whoever runs them.
#include <stdlib.h>

namespace {
[[maybe_unused]] const int kCacheDirSet = setenv("XDG_CACHE_HOME", SORTIE_TEST_CACHE_DIR, 1);
}  // namespace
