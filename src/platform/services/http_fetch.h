#pragma once
// Plain HTTP requests with short timeouts, for the remote settings and the
// analytics collector. http:// and https:// (the server's certificate checked); file:// is
// read from disk by HttpGet as well, so a local settings document works the
// same way. Blocking: callers run them off the main thread or accept the wait.
#include <string>

namespace eng {

struct HttpResult {
  bool ok = false;
  int status = 0;
  std::string body;
  std::string error;  // why it failed
};

HttpResult HttpGet(const std::string& url, double timeoutSeconds);
HttpResult HttpPostJson(const std::string& url, const std::string& body, double timeoutSeconds);

}  // namespace eng
