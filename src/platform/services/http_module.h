#pragma once
// The HTTP client lives in a module of its own, libsortie_http.so, installed
// beside libsortie.so and opened the first time an http:// or https:// URL is
// fetched. Linked, cpp-httplib with OpenSSL (libssl, libcrypto) was loaded and
// relocated by every process, headless runs and tests included (~4,400 symbol
// lookups at start), for a fetch most runs never make.
//
// Both sides are built from this tree with the same compiler, so the table
// passes C++ types; kHttpModuleVersion changes whenever the table does, so a
// module left over from another build is refused rather than called.
#include <cstddef>
#include <string>

#include "platform/services/http_fetch.h"

namespace eng {

constexpr int kHttpModuleVersion = 1;

// The largest answer taken (a settings document is small).
constexpr std::size_t kHttpMaxBody = 1 << 20;

// What the module offers. `origin` is scheme://host[:port], `path` starts with '/'.
struct HttpClientModule {
  int version;
  HttpResult (*get)(const std::string& origin, const std::string& path, double timeoutSeconds);
  HttpResult (*post)(const std::string& origin, const std::string& path, const std::string& body,
                     const std::string& contentType, double timeoutSeconds);
};

// The module's file: libsortie_http.so in the folder libsortie.so was loaded from.
std::string HttpModulePath();

// Opens the module at `file` and returns its table; null, with `error`
// ("cannot open FILE: ...", "FILE lacks sortie_http_client", "FILE is from
// another build"), when that fails. The library stays open for the process.
const HttpClientModule* OpenHttpModule(const std::string& file, std::string* error);

}  // namespace eng

// The module's one exported function.
extern "C" const eng::HttpClientModule* sortie_http_client();
