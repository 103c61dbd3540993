/*
 * Implements the two-step review prompt twice, for the desktop and for tests, and holds which one
 * is current. Both prompts put a flow through LaunchProblem before launching it, so they refuse
 * the same misuse. The desktop returns operations already done; the fake can queue them until
 * CompletePending.
 */
#include "platform/services/device_review.h"

#include "platform/engine/log.h"

namespace eng {
namespace {

// Returns null when the flow may be launched. isDone is tested first because a held request gets
// its error only on completion. Flow ids start at 1, so 0 marks a flow that no request filled in.
const char* LaunchProblem(const ReviewFlow& flow) {
  if (!flow.isDone) return "the review flow was launched before its request finished";
  if (!flow.error.empty()) return "the review flow's request failed";
  if (flow.flowId == 0) return "not a review flow";
  return nullptr;
}

struct Review {
  DesktopReviewPrompt desktop;
  ReviewPrompt* current = nullptr;
};
Review& R() {
  static Review r;
  return r;
}

}  // namespace

std::shared_ptr<ReviewFlow> DesktopReviewPrompt::RequestReviewFlow() {
  ++requests;
  auto flow = std::make_shared<ReviewFlow>();
  flow->isDone = true;
  flow->flowId = nextFlow_++;
  log::Info("review: flow ", flow->flowId, " requested (no store on this device)");
  return flow;
}

std::shared_ptr<ReviewOperation> DesktopReviewPrompt::LaunchReviewFlow(const ReviewFlow& flow) {
  auto op = std::make_shared<ReviewOperation>();
  op->isDone = true;
  if (const char* problem = LaunchProblem(flow)) {
    op->error = problem;
    log::Info("review: ", problem);
    return op;
  }
  ++launches;
  log::Info("review: flow ", flow.flowId, " launched (no store on this device)");
  return op;
}

std::shared_ptr<ReviewFlow> FakeReviewPrompt::RequestReviewFlow() {
  steps.emplace_back("request");
  auto flow = std::make_shared<ReviewFlow>();
  if (requestError.empty()) flow->flowId = nextFlow_++;
  // The error is stored with the operation now, so changing requestError later does not alter
  // requests already held.
  if (holdAnswers) pending_.emplace_back(flow, requestError);
  else {
    flow->isDone = true;
    flow->error = requestError;
  }
  return flow;
}

std::shared_ptr<ReviewOperation> FakeReviewPrompt::LaunchReviewFlow(const ReviewFlow& flow) {
  steps.emplace_back("launch");
  auto op = std::make_shared<ReviewOperation>();
  const char* problem = LaunchProblem(flow);
  // A misused flow is reported before launchError, so a configured failure cannot hide a wrong
  // call order.
  const std::string error = problem ? std::string(problem) : launchError;
  if (holdAnswers) pending_.emplace_back(op, error);
  else {
    op->isDone = true;
    op->error = error;
  }
  return op;
}

void FakeReviewPrompt::CompletePending() {
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [op, error] : pending) {
    op->error = error;
    op->isDone = true;
  }
}

// The reference stays usable only as long as the installed prompt, which its caller owns.
ReviewPrompt& DeviceReview::Current() { return R().current ? *R().current : R().desktop; }
void DeviceReview::Use(ReviewPrompt* prompt) { R().current = prompt; }
DesktopReviewPrompt& DeviceReview::Desktop() { return R().desktop; }

}  // namespace eng
