/*
 * Turns events into single lines of JSON, appends them to a file and posts them to a collector.
 * Log does all of this at once, or just stores the text when buffered, in which case Send runs the
 * same steps over the stored lines. The file is written before the collector is tried, so a slow
 * or failing post does not hold back the local record.
 */
#include "platform/services/analytics_service.h"

#include <chrono>
#include <fstream>

#include "platform/engine/log.h"
#include "platform/services/http_fetch.h"

namespace eng {

bool AnalyticsService::HttpPost(const std::string& url, const std::string& body) {
  return HttpPostJson(url, body, 0.5).ok;
}

AnalyticsService::AnalyticsService(std::string name, std::string file, bool buffered)
    : name_(std::move(name)), file_(std::move(file)), buffered_(buffered) {}

void AnalyticsService::Log(std::string_view kind, std::string_view eventName, eng::Json params) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  eng::Json line = {{"time", std::chrono::duration<double>(now).count()},
                         {"service", name_},
                         {"kind", kind},
                         {"name", eventName},
                         {"params", std::move(params)}};
  // An indent of -1 keeps the event on one line, and replace turns invalid UTF-8 into U+FFFD where
  // the default would throw.
  std::string text = line.dump(-1, ' ', false, eng::Json::error_handler_t::replace);
  if (buffered_) {
    buffer_.push_back(std::move(text));
    return;
  }
  Write({text});
  Queue(std::move(text));
  Flush();
}

void AnalyticsService::Send() {
  std::vector<std::string> lines;
  // For an unbuffered service this list is empty, and Send just retries the queue.
  lines.swap(buffer_);
  Write(lines);
  for (std::string& l : lines) Queue(std::move(l));
  Flush();
}

void AnalyticsService::Write(const std::vector<std::string>& lines) {
  if (file_.empty() || lines.empty()) return;
  std::ofstream out(file_, std::ios::app);
  for (const std::string& l : lines) out << l << '\n';
  // A stream's failure state sticks, so one test covers a failed open and a failed write.
  if (!out) log::Warn("analytics ", name_, ": cannot write ", file_);
}

void AnalyticsService::SetCollector(std::string url, Poster post, std::size_t bound, int retries,
                                    double backoffSeconds) {
  backoff_ = backoffSeconds;
  collector_ = std::move(url);
  post_ = std::move(post);
  // With a bound of 0 the loop in Queue would pop from an empty queue.
  bound_ = bound == 0 ? 1 : bound;
  retries_ = retries < 1 ? 1 : retries;
}

void AnalyticsService::Queue(std::string line) {
  if (collector_.empty()) return;
  // A loop, because SetCollector may have lowered the bound: with 5 queued and a bound of 3, three
  // are dropped before the new one goes in.
  while (queue_.size() >= bound_) {
    queue_.pop_front();
    ++dropped_;
  }
  queue_.push_back(std::move(line));
}

void AnalyticsService::Flush() {
  if (collector_.empty() || queue_.empty() || !post_) return;
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (now < retryAt_) return;
  std::string body = "[";
  // The entries are JSON already, so joining them with commas makes a valid array.
  for (std::size_t i = 0; i < queue_.size(); ++i) body += (i ? "," : "") + queue_[i];
  body += "]";
  for (int attempt = 0; attempt < retries_; ++attempt)
    if (post_(collector_, body)) {
      queue_.clear();
      return;
    }
  // Counted from before the attempts, so time spent on them is part of the pause.
  retryAt_ = now + backoff_;
  log::Debug("analytics ", name_, ": collector unreachable, ", queue_.size(), " events wait");
}

}  // namespace eng
