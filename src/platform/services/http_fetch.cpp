#include "platform/services/http_fetch.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <httplib.h>

namespace eng {
namespace {

constexpr std::size_t kMaxBody = 1 << 20;  // a settings document is small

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

std::unique_ptr<httplib::Client> ClientFor(const Target& t, double timeout) {
  auto c = std::make_unique<httplib::Client>(t.origin);
  const auto us = std::chrono::microseconds(static_cast<long long>(timeout * 1e6));
  c->set_connection_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(),
                            static_cast<time_t>(us.count() % 1000000));
  c->set_read_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(),
                      static_cast<time_t>(us.count() % 1000000));
  c->set_write_timeout(std::chrono::duration_cast<std::chrono::seconds>(us).count(),
                       static_cast<time_t>(us.count() % 1000000));
  return c;
}

HttpResult From(const httplib::Result& r) {
  HttpResult out;
  if (!r) {
    out.error = httplib::to_string(r.error());
    return out;
  }
  out.status = r->status;
  out.ok = r->status >= 200 && r->status < 300;
  if (r->body.size() > kMaxBody) {
    out.ok = false;
    out.error = "answer too large";
    return out;
  }
  out.body = r->body;
  if (!out.ok) out.error = "HTTP status " + std::to_string(r->status);
  return out;
}

}  // namespace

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
    out.ok = out.body.size() <= kMaxBody;
    if (!out.ok) out.error = "file too large";
    return out;
  }
  Target t;
  if (!Split(url, t, out.error)) return out;
  return From(ClientFor(t, timeout)->Get(t.path));
}

HttpResult HttpPostJson(const std::string& url, const std::string& body, double timeout) {
  HttpResult out;
  Target t;
  if (!Split(url, t, out.error)) return out;
  return From(ClientFor(t, timeout)->Post(t.path, body, "application/json"));
}

}  // namespace eng
