// A Set that has returned must survive the process being killed outright.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>

#include "platform/storage/prefs_store.h"
#include "platform/storage/prefs_test_support.h"
#include "prefs_crash_writer.h"

namespace eng {
namespace {

using testing::LogCapture;
using testing::TempDir;

// Reads acknowledgements until `deadline` (or end of stream when null),
// keeping the last one; false once the stream has ended.
bool ReadAcks(int fd, std::optional<std::chrono::steady_clock::time_point> deadline, std::int32_t* last) {
  for (;;) {
    int timeout = -1;
    if (deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return true;
      timeout = static_cast<int>(left.count());
    }
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeout) == 0) return true;
    std::int32_t buf[256];
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got <= 0) return false;
    // Writes of 4 bytes to a pipe are atomic, so reads come in whole values.
    if (got >= static_cast<ssize_t>(sizeof buf[0])) *last = buf[got / sizeof buf[0] - 1];
  }
}

TEST(PrefsCrash, AcknowledgedSetsSurviveSigkill) {
  TempDir dir;
  const std::filesystem::path file = dir / "prefs.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(::testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> run_ms(20, 200);

  std::int32_t last_acked = -1;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Reports each acknowledged n on the pipe.
      testing::WriteUntilKilled(file, [ack = fds[1]](std::int32_t n) {
        if (write(ack, &n, sizeof n) != sizeof n) _exit(1);
      });
    }
    close(fds[1]);
    ReadAcks(fds[0], std::chrono::steady_clock::now() + std::chrono::milliseconds(run_ms(rng)), &last_acked);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
    while (ReadAcks(fds[0], std::nullopt, &last_acked)) {
    }
    close(fds[0]);

    LogCapture log;
    auto store = PrefsStore::Open(file);
    EXPECT_TRUE(log.Warnings().empty()) << log.text();
    ASSERT_EQ(store->Path(), file);
    EXPECT_EQ(testing::MissingAcknowledged(*store, last_acked), "");
  }
  EXPECT_GT(last_acked, 0) << "the child never got a write acknowledged";
}

}  // namespace
}  // namespace eng
