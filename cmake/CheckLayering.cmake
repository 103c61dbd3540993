# The game sits on the engine layer and nothing else: outside src/platform/,
# a source file includes only the C++ standard library and our own headers.
# SDL, GL, Bullet, Recast, SQLite and the JSON library are reached through
# src/platform/ alone (the build already keeps their include paths there; this
# also catches the libraries whose headers sit on the compiler's default path).
# The game's tests may use GoogleTest and POSIX; the executable's command line is
# parsed with CLI11 in apps/sortie. The engine layer's own tests and the
# benchmarks measure or drive the wrapped libraries and are not checked.
#
#   cmake -DROOT=<source tree> -P cmake/CheckLayering.cmake
# Prints every offending include as `file: header` and fails if there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckLayering: pass -DROOT=<source tree>")
endif()

set(std_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine csetjmp
  csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque exception
  execution expected filesystem format forward_list fstream functional future initializer_list iomanip
  ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource mutex new
  numbers numeric optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span spanstream sstream stack stacktrace stdexcept stop_token streambuf
  string string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
  unordered_set utility valarray variant vector version)

set(posix_headers "^(sys/[a-z_]+|unistd|stdlib|stdio|string|signal|poll|fcntl|errno|spawn|time)\\.h$")

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/apps/*.h ${ROOT}/apps/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp)
set(faults "")
foreach(rel ${files})
  if(rel MATCHES "^src/platform/" OR rel MATCHES "^tests/platform/")
    continue()
  endif()
  get_filename_component(dir ${ROOT}/${rel} DIRECTORY)
  file(STRINGS ${ROOT}/${rel} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(h ${CMAKE_MATCH_1})
      if(h IN_LIST std_headers)
        continue()
      endif()
      # Tests may also start processes and set the environment (POSIX).
      if(rel MATCHES "^tests/" AND (h MATCHES "^(gtest|gmock)/" OR h MATCHES "${posix_headers}"))
        continue()
      endif()
      if(rel MATCHES "^apps/sortie/" AND h MATCHES "^CLI/")
        continue()
      endif()
      list(APPEND faults "${rel}: <${h}>")
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      # A quoted include must be one of ours: next to the file, or from the
      # top of src/ (or of tests/ for a test).
      set(h ${CMAKE_MATCH_1})
      if(EXISTS ${dir}/${h} OR EXISTS ${ROOT}/src/${h} OR (rel MATCHES "^tests/" AND EXISTS ${ROOT}/tests/${h}))
        continue()
      endif()
      list(APPEND faults "${rel}: \"${h}\"")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "third-party or unknown headers outside src/platform/ (reach them through the engine layer):\n  ${text}")
endif()
message(STATUS "layering: no third-party include outside src/platform/")
