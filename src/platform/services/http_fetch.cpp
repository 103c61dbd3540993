#include "platform/services/http_fetch.h"

#include <dlfcn.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/services/http_module.h"

namespace eng {
namespace {

struct Target {
  std::string origin;  // scheme://host:port
  std::string path;
};

bool Split(const std::string& url, Target& t, std::string& error) {
  const bool tls = url.rfind("https://", 0) == 0;
  const std::string scheme = tls ? "https://" : "http://";
  if (!tls && url.rfind(scheme, 0) != 0) {
    error = "only http://, https:// and file:// URLs are fetched";
    return false;
  }
  const std::size_t slash = url.find('/', scheme.size());
  t.origin = url.substr(0, slash);
  t.path = slash == std::string::npos ? "/" : url.substr(slash);
  if (t.origin.size() == scheme.size()) {
    error = "no host in the URL";
    return false;
  }
  return true;
}

// The module beside libsortie.so, opened on the first fetch; its outcome
// (table or error) is kept for the process.
const HttpClientModule* Client(std::string& error) {
  static std::once_flag once;
  static const HttpClientModule* client = nullptr;
  static std::string why;
  // Threads that fetch at the same time wait here until client and why are both set; after that
  // they are only read.
  std::call_once(once, [] { client = OpenHttpModule(HttpModulePath(), &why); });
  if (!client) error = why;
  return client;
}

}  // namespace

std::string HttpModulePath() {
  const std::string file = "libsortie_http.so";
  Dl_info info{};
  // dladdr names the loaded file that contains this function, so the module is found beside it
  // whatever the working directory. The bare name returned on failure leaves the search to dlopen.
  if (dladdr(reinterpret_cast<void*>(&HttpModulePath), &info) == 0 || !info.dli_fname) return file;
  const std::string self = info.dli_fname;
  const std::size_t slash = self.rfind('/');
  if (slash == std::string::npos) return file;
  // The folder as the loader found it may read ".../bin/../lib/sortie": the
  // plain form names the file better in an error.
  std::string dir = self.substr(0, slash);
  // realpath allocates the result, which must be freed here; when it fails, dir stays as the
  // loader gave it.
  if (char* plain = realpath(dir.c_str(), nullptr)) {
    dir = plain;
    std::free(plain);
  }
  return dir + "/" + file;
}

const HttpClientModule* OpenHttpModule(const std::string& file, std::string* error) {
  // Each file is opened once: dlopen counts references, and the tables live
  // as long as the process.
  static std::mutex mutex;
  static std::map<std::string, const HttpClientModule*> opened;
  std::lock_guard<std::mutex> lock(mutex);
  // Only successes are stored, so a file that failed is tried again on the next call, unlike in
  // Client, which keeps its first outcome.
  if (auto it = opened.find(file); it != opened.end() && it->second) return it->second;
  auto fail = [&](const std::string& why) -> const HttpClientModule* {
    if (error) *error = why;
    return nullptr;
  };
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    return fail("cannot open " + file + ": " + (why ? why : "unknown error"));
  }
  using Entry = const HttpClientModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(lib, "sortie_http_client"));
  if (!entry) {
    dlclose(lib);
    return fail(file + " lacks sortie_http_client");
  }
  const HttpClientModule* client = entry();
  // The version is compared before the function pointers are looked at, since another version may
  // lay the table out differently.
  if (!client || client->version != kHttpModuleVersion || !client->get || !client->post) {
    dlclose(lib);
    return fail(file + " is from another build");
  }
  // The library handle is deliberately not closed on this path: unloading it would leave the table
  // and its functions dangling.
  opened[file] = client;
  return client;
}

HttpResult HttpGet(const std::string& url, double timeout) {
  HttpResult out;
  const std::string file = "file://";
  if (url.rfind(file, 0) == 0) {
    std::ifstream in(url.substr(file.size()), std::ios::binary);
    if (!in) {
      out.error = "cannot read " + url.substr(file.size());
      return out;
    }
    std::ostringstream s;
    s << in.rdbuf();
    out.body = s.str();
    // A file of exactly kHttpMaxBody bytes still passes.
    out.ok = out.body.size() <= kHttpMaxBody;
    if (!out.ok) out.error = "file too large";
    return out;
  }
  Target t;
  if (!Split(url, t, out.error)) return out;
  const HttpClientModule* client = Client(out.error);
  // When there is no client, out already carries the reason, which Client wrote into out.error.
  return client ? client->get(t.origin, t.path, timeout) : out;
}

HttpResult HttpPostJson(const std::string& url, const std::string& body, double timeout) {
  HttpResult out;
  Target t;
  if (!Split(url, t, out.error)) return out;
  const HttpClientModule* client = Client(out.error);
  return client ? client->post(t.origin, t.path, body, "application/json", timeout) : out;
}

}  // namespace eng
