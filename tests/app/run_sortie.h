#pragma once
// Runs the sortie executable as a person or a script would, and reads what it
// left: exit code, standard output and standard error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace apptest {

struct Run {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh folder for one test, removed first if an earlier run left it.
inline std::filesystem::path ScratchDir(const std::string& what) {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path d = std::filesystem::path(testing::TempDir()) /
                            ("sortie-" + what + "-" + std::to_string(::getpid()) + "-" + info->name());
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// `args` is a shell word list (the tests' paths have no spaces); `env` goes
// before the command ("SDL_VIDEODRIVER=offscreen").
inline Run RunSortie(const std::string& args, const std::filesystem::path& scratch, const std::string& env = "") {
  const auto out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  const std::string cmd = env + (env.empty() ? "" : " ") + SORTIE_EXE + std::string(" ") + args + " >" + out.string() +
                          " 2>" + err.string();
  const int status = std::system(cmd.c_str());
  Run r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(out);
  r.err = ReadText(err);
  return r;
}

}  // namespace apptest
