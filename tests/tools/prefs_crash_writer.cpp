// The writer and the checks behind tools/crashloop.sh:
//   prefs_crash_writer write DB       writes until killed, printing each acknowledged n on a line of its own
//   prefs_crash_writer check DB LAST  exit 0 when every write up to LAST is in the store, 1 when one is lost
//   prefs_crash_writer open DB KEY    exit 0 printing the int KEY holds
// Each exits 3 when the store does not open as itself (moved aside as damaged,
// or unusable), 2 on a wrong command line.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/engine/log.h"
#include "platform/storage/prefs_crash_writer.h"

namespace {

namespace fs = std::filesystem;

// The store at `file`, or null (after saying why) when it came up as anything else.
std::unique_ptr<eng::PrefsStore> OpenAsItself(const fs::path& file) {
  auto store = eng::PrefsStore::Open(file);
  bool movedAside = false;
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(file.filename().string() + ".corrupt-", 0) == 0) movedAside = true;
  if (store->Path() != file || movedAside) {
    std::cout << "damaged: " << file.string() << (movedAside ? " was moved aside" : " could not be opened") << "\n";
    return nullptr;
  }
  return store;
}

}  // namespace

int main(int argc, char** argv) {
  eng::log::SetLevel(eng::LogLevel::Error);
  const std::string verb = argc > 1 ? argv[1] : "";
  if (verb == "write" && argc == 3) {
    eng::testing::WriteUntilKilled(argv[2], [](std::int32_t n) {
      char line[16];
      const auto r = std::to_chars(line, line + sizeof line - 1, n);
      *r.ptr = '\n';
      // One write per line: a kill leaves whole lines behind.
      if (write(1, line, static_cast<std::size_t>(r.ptr + 1 - line)) < 0) _exit(1);
    });
  }
  if (verb == "check" && argc == 4) {
    auto store = OpenAsItself(argv[2]);
    if (!store) return 3;
    const std::string missing = eng::testing::MissingAcknowledged(*store, std::atoi(argv[3]));
    if (missing.empty()) return 0;
    std::cout << "lost: " << missing << "\n";
    return 1;
  }
  if (verb == "open" && argc == 4) {
    auto store = OpenAsItself(argv[2]);
    if (!store) return 3;
    std::cout << store->GetInt(argv[3]) << "\n";
    return 0;
  }
  std::cerr << "usage: prefs_crash_writer write DB | check DB LAST | open DB KEY\n";
  return 2;
}
