#pragma once
// Input from code, for tests and the autoplay bot. Requests take effect at the
// next frame start, in the order made; timed actions run at the frame start
// they fall due (counted in frames or in real seconds from the latest frame
// start) and may make further requests, which apply in that same frame.
//
//   auto& in = world.Sys<eng::InputSystem>().scripted();
//   in.Hold("Fire1", 10);                  // held on the next 10 frames
//   in.SetAxis("Vertical", 1);
//   in.AfterSeconds(2, [](eng::ScriptedInput& s) { s.Tap("Jump"); });
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_frame.h"

namespace eng {

class ScriptedInput : public InputSource {
 public:
  using Action = std::function<void(ScriptedInput&)>;

  void Press(std::string button);
  void Release(std::string button);
  // Pressed and released before the next frame: down on it, up on the one after.
  void Tap(std::string button);
  // Held on exactly the next `frames` frames.
  void Hold(std::string button, int frames);
  void SetAxis(std::string axis, float value);
  void AddAxisDelta(std::string axis, float delta);  // on the next frame only
  void SetKey(std::string key, bool held);
  void TapKey(std::string key);

  void SetMousePosition(Vec2 p);
  void SetMouseButton(int button, bool held);
  void TouchDown(int finger, Vec2 p);
  void TouchMove(int finger, Vec2 p);
  void TouchUp(int finger, Vec2 p);
  // A touch that goes down and up at `p` before the next frame (a UI click).
  void TapAt(Vec2 p, int finger = 0);

  // `frames` frame starts from now (0: the next one).
  void AfterFrames(int frames, Action action);
  void AfterSeconds(double realSeconds, Action action);

  // Nothing requested or scheduled.
  bool idle() const { return requests_.empty() && timed_.empty(); }
  void Clear();

  void Poll(InputFrame& frame) override;

 private:
  struct Timed {
    std::uint64_t dueFrame;  // by polls; used when dueTime < 0
    double dueTime;
    Action action;
    std::uint64_t order;
  };
  void Request(std::function<void(InputFrame&)> r) { requests_.push_back(std::move(r)); }
  std::vector<std::function<void(InputFrame&)>> requests_;
  std::vector<Timed> timed_;
  std::uint64_t polls_ = 0;  // frame starts seen
  double lastTime_ = 0;      // real time at the latest poll
  std::uint64_t nextOrder_ = 0;
};

}  // namespace eng
