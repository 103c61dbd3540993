#pragma once
// An analytics service of our own: every event is appended as one JSON line
//   {"time":..., "service":..., "kind":..., "name":..., "params":{...}}
// to the service's file in the data directory, and, when a collector URL is
// set, posted in batches (a JSON array) to it. Events wait for the collector
// in a bounded queue: an unreachable collector loses nothing until the queue
// is full, then the oldest events go first and are counted in dropped().
//
// A buffered service (`buffered`) keeps events in memory until Send(), which
// writes them out and hands them to the collector at once.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/data_reader.h"

namespace eng {

class AnalyticsService {
 public:
  // Posts one batch (a JSON array) to the collector; true when it took it.
  using Poster = std::function<bool(const std::string& url, const std::string& body)>;
  static bool HttpPost(const std::string& url, const std::string& body);

  AnalyticsService(std::string name, std::string file, bool buffered = false);

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  void Log(std::string_view kind, std::string_view eventName, eng::Json params = eng::Json::object());
  // Writes the buffer out (a buffered service) and tries the collector.
  void Send();

  // After a batch the collector did not take, it is left alone for
  // `backoffSeconds` (the events wait in the queue), so an unreachable
  // collector costs a frame its timeout at most that often.
  void SetCollector(std::string url, Poster post = HttpPost, std::size_t bound = 1000, int retries = 3,
                    double backoffSeconds = 30);
  std::size_t queued() const { return queue_.size(); }
  std::uint64_t dropped() const { return dropped_; }

 private:
  void Write(const std::vector<std::string>& lines);
  void Queue(std::string line);
  void Flush();

  std::string name_;
  std::string file_;
  bool buffered_;
  std::vector<std::string> buffer_;
  std::string collector_;
  Poster post_;
  std::size_t bound_ = 1000;
  int retries_ = 3;
  std::deque<std::string> queue_;
  std::uint64_t dropped_ = 0;
  double backoff_ = 30;
  double retryAt_ = 0;  // steady-clock seconds before which the collector is not tried
};

}  // namespace eng
