// libsortie_http.so: the HTTP client behind HttpGet and HttpPostJson
// (platform/services/http_module.h), cpp-httplib with OpenSSL, kept out of
// libsortie so that only a process that fetches loads them.
#include <chrono>
#include <memory>

#include <httplib.h>

#include "platform/services/http_module.h"

namespace {

using eng::HttpResult;

// A timeout of 2.5 becomes 2500000 microseconds, passed on as 2 seconds and 500000 microseconds.
// Connecting, reading and writing each get the full amount, so a whole request may take longer
// than the value given.
std::unique_ptr<httplib::Client> ClientFor(const std::string& origin, double timeout) {
  auto c = std::make_unique<httplib::Client>(origin);
  const auto us = std::chrono::microseconds(static_cast<long long>(timeout * 1e6));
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(us).count();
  const auto micros = static_cast<time_t>(us.count() % 1000000);
  c->set_connection_timeout(seconds, micros);
  c->set_read_timeout(seconds, micros);
  c->set_write_timeout(seconds, micros);
  return c;
}

// A request that got no answer carries only the error text. An answer outside 200 to 299 keeps its
// body beside the error, so a 404 page can still be read.
HttpResult From(const httplib::Result& r) {
  HttpResult out;
  if (!r) {
    out.error = httplib::to_string(r.error());
    return out;
  }
  out.status = r->status;
  out.ok = r->status >= 200 && r->status < 300;
  // An oversized body is left out and clears ok even on a 200; the status stays.
  if (r->body.size() > eng::kHttpMaxBody) {
    out.ok = false;
    out.error = "answer too large";
    return out;
  }
  out.body = r->body;
  if (!out.ok) out.error = "HTTP status " + std::to_string(r->status);
  return out;
}

HttpResult Get(const std::string& origin, const std::string& path, double timeout) {
  return From(ClientFor(origin, timeout)->Get(path));
}

HttpResult Post(const std::string& origin, const std::string& path, const std::string& body,
                const std::string& contentType, double timeout) {
  return From(ClientFor(origin, timeout)->Post(path, body, contentType));
}

const eng::HttpClientModule kClient{eng::kHttpModuleVersion, &Get, &Post};

}  // namespace

// C linkage keeps the symbol name plain for a lookup at run time.
extern "C" __attribute__((visibility("default"))) const eng::HttpClientModule* sortie_http_client() {
  return &kClient;
}
