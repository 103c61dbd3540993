#pragma once
// A small HTTP server on 127.0.0.1 (a free port) for the tests of the remote
// settings and the analytics collector. It serves one document at "/config"
// (status `status`), keeps every POST body sent to "/collect", and stops with
// the object. Handlers run on the server's thread: the fields are guarded.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

class LocalHttpServer {
 public:
  LocalHttpServer() {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      res.status = status_;
      res.set_content(document_, "application/json");
      ++gets_;
    });
    server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      posts_.push_back(req.body);
      res.status = 200;
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket is bound already, so a request queues until the loop runs;
    // the wait only keeps the first one short.
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalHttpServer() {
    server_.stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Serve(std::string document, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    document_ = std::move(document);
    status_ = status;
  }
  std::string Url(const std::string& path = "/config") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<std::string> posts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posts_;
  }
  int gets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return gets_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string document_ = "{}";
  int status_ = 200;
  int gets_ = 0;
  std::vector<std::string> posts_;
};

// A URL nothing listens on (a port of the loopback that refuses at once).
inline std::string UnreachableUrl() { return "http://127.0.0.1:9/config"; }

}  // namespace testhttp
