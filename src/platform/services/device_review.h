#pragma once
// The in-app review prompt, in two asynchronous steps: request a review flow,
// then launch it with the request's result. A routine waits on each step:
//
//   auto req = eng::DeviceReview::Current().RequestReviewFlow();
//   co_await eng::Until([&req] { return req->isDone; });
//   if (!req->error.empty()) co_return;
//   auto run = eng::DeviceReview::Current().LaunchReviewFlow(*req);
//   co_await eng::Until([&run] { return run->isDone; });
//
// The desktop has no store to ask: its prompt logs each step, records it and
// answers at once. FakeReviewPrompt lets a test hold answers back or fail them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct ReviewOperation {
  bool isDone = false;
  std::string error;  // empty on success
};

// The answer to a request: what launching the flow needs.
struct ReviewFlow : ReviewOperation {
  std::uint64_t flowId = 0;
};

class ReviewPrompt {
 public:
  virtual ~ReviewPrompt() = default;
  virtual std::shared_ptr<ReviewFlow> RequestReviewFlow() = 0;
  // A flow that is not done or that failed makes the launch fail.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewFlow& flow) = 0;
};

class DesktopReviewPrompt : public ReviewPrompt {
 public:
  std::shared_ptr<ReviewFlow> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewFlow& flow) override;

  int requests = 0;
  int launches = 0;  // flows launched successfully

 private:
  std::uint64_t nextFlow_ = 1;
};

class FakeReviewPrompt : public ReviewPrompt {
 public:
  std::shared_ptr<ReviewFlow> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewFlow& flow) override;
  // Finishes every operation held back so far.
  void CompletePending();

  bool holdAnswers = false;    // operations stay pending until CompletePending
  std::string requestError;    // non-empty: requests fail with it
  std::string launchError;     // non-empty: launches fail with it
  std::vector<std::string> steps;  // "request", "launch", in call order

 private:
  std::vector<std::pair<std::shared_ptr<ReviewOperation>, std::string>> pending_;
  std::uint64_t nextFlow_ = 1;
};

class DeviceReview {
 public:
  DeviceReview() = delete;
  // The current prompt: the desktop one unless a test installed its own.
  static ReviewPrompt& Current();
  // Installs `prompt` (owned by the caller); null returns to the desktop one.
  static void Use(ReviewPrompt* prompt);
  static DesktopReviewPrompt& Desktop();
};

}  // namespace eng
