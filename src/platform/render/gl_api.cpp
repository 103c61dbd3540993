/*
 * Fills the global OpenGL pointers for the current context in two passes, so that they change
 * together or not at all. Load first reads the driver's version through ParseVersion, then has
 * Find collect every function into a temporary Table, and only when that is complete does Set copy
 * it over the globals and the version number get recorded. The function list from the header is
 * expanded four times here, as definitions, as table members, as look-ups and as assignments,
 * which keeps the four in step without a second list. One mutex covers the whole of Load and the
 * read in Version.
 */
#include "platform/render/gl_api.h"

#include <cctype>
#include <memory>
#include <mutex>

// The one definition of each pointer that the header declares extern, in the global namespace so
// that a plain glClear in any renderer file finds it. The hidden visibility comes from the
// header's declaration, which must therefore be included before this point. A pointer stays null
// until Set runs for the first time.
#define SORTIE_GL_DEFINE(name, type) type name = nullptr;
// Must stand outside eng::gl: defined inside it, these would be different variables, and the ones
// declared in the header would be left without a definition at link time.
SORTIE_GL_FUNCTIONS(SORTIE_GL_DEFINE)
#undef SORTIE_GL_DEFINE

namespace eng::gl {
namespace {

// Every pointer, found before any is set, so a failed Load changes nothing.
struct Table {
// The members bear the same names as the global pointers, so one list entry serves both. They
// start out null and are filled in list order by Find.
#define SORTIE_GL_MEMBER(name, type) type name = nullptr;
  // One member per entry of the list, so a function added to the header gets its place here
  // without an edit.
  SORTIE_GL_FUNCTIONS(SORTIE_GL_MEMBER)
#undef SORTIE_GL_MEMBER
};

// The name of the first function `lookup` does not find; null when it finds all.
const char* Find(ProcLookup lookup, Table& t) {
// Each entry becomes one look-up, stored with its own pointer type, and one early return when the
// result is null. #name turns the entry into the exact string to look up, which is why the list
// must spell the names as the driver knows them. The same string literal is what Find returns: it
// lives as long as the program, so the caller may use it after the table is gone. After an early
// return the table is only partly filled and must not reach Set.
#define SORTIE_GL_FIND(name, type) \
  if (!(t.name = reinterpret_cast<type>(lookup(#name)))) return #name;
  // The look-ups run in the order of the list, so the oldest GL version's gap is named first: a
  // driver without glFenceSync (3.2) and glGenSamplers (3.3) is reported as lacking glFenceSync,
  // and nothing after that is looked up.
  SORTIE_GL_FUNCTIONS(SORTIE_GL_FIND)
#undef SORTIE_GL_FIND
  return nullptr;
}

// Copies a complete table over the global pointers. It checks nothing, so it may only be given a
// table for which Find returned null; a partly filled one would replace working pointers with null
// ones. Load calls it with the mutex held.
void Set(const Table& t) {
// The leading :: names the global pointer, as opposed to the table's member of the same name on
// the right.
#define SORTIE_GL_SET(name, type) ::name = t.name;
  // Plain pointer assignments that cannot fail, so once this starts the set is always replaced as
  // a whole.
  SORTIE_GL_FUNCTIONS(SORTIE_GL_SET)
#undef SORTIE_GL_SET
}

// Held by Load from start to end and by Version for its read. It is not recursive: code that
// already holds it must not call either of them.
std::mutex mutex;
// Written only at the end of a successful Load. It is therefore either 0, with the pointers still
// null, or at least 33, with every pointer set.
int version = 0;

}  // namespace

// Judges the text by its first run of digits alone, which must be followed by a dot and another
// digit. "OpenGL ES 3.2 Mesa" skips to the 3, reads major 3 and minor 2 and gives 32. "Build 22
// 4.5" gives 0, because the 22 is followed by a space and the search does not go on to the 4.5.
int ParseVersion(const char* text) {
  // glGetString returns null on an error. Turning that into 0 lets Load report it as a driver that
  // names no version.
  if (!text) return 0;
  // Leaves p on the first digit, or on the terminator when the text has none. The cast to unsigned
  // char is needed because isdigit is undefined for negative values, which a plain char may hold
  // for bytes above 127.
  const char* p = text;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  // Both stay in small ranges: minor is a single digit, and major stops growing once it has three,
  // so neither the reading nor the final sum can overflow an int.
  int major = 0, minor = 0;
  // Remembering where the number begins tells a text without digits from one whose major number is
  // 0. The loop below stops once major reaches 100: of "12345.6" it reads 123, the next character
  // is then a 4 instead of a dot, and the result is 0.
  const char* start = p;
  while (std::isdigit(static_cast<unsigned char>(*p)) && major < 100) major = major * 10 + (*p++ - '0');
  // The order of the three tests matters. An absent number is caught first; then the character
  // after the major number is compared and stepped over. If that was the terminator the test has
  // already failed, so the third one never reads past the end of the text. For "4." the third test
  // sees the terminator, which is no digit, and the result is 0.
  if (p == start || *p++ != '.' || !std::isdigit(static_cast<unsigned char>(*p))) return 0;
  // One digit: GL versions have single-digit minors ("4.6"), and "3.30" is 3.3.
  minor = *p - '0';
  // Since minor is at most 9, versions compare as plain integers (4.5 is 45, above 33) and Load
  // can split them again with / 10 and % 10.
  return major * 10 + minor;
}

// Takes the same lock as Load, so a call made while another thread is loading waits and then sees
// the outcome, never a version whose pointers are still being set.
int Version() {
  std::lock_guard<std::mutex> lock(mutex);
  return version;
}

// Needs the window's context to be current on the calling thread, and a lookup that is not null,
// since it is called without a check. The steps run from cheap to costly: one look-up for the
// version, then the whole list, then the copy. Every return of false comes before Set, which is
// what keeps the earlier pointers and version intact. It may be called again for a new context,
// and then replaces the whole set.
bool Load(ProcLookup lookup, std::string* error) {
  // Held during the look-ups too, so two loads cannot mix their pointers. The lookup function must
  // therefore not call Load or Version itself, or it would wait for a lock its own thread holds.
  std::lock_guard<std::mutex> lock(mutex);
  // Looked up separately and kept in a local, because the global glGetString is null before the
  // first successful Load and may belong to an earlier context after it. The version has to be
  // known before the full list is tried.
  auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(lookup("glGetString"));
  // Without this function the version cannot be asked for, so the load ends here with a message of
  // its own.
  if (!getString) {
    // The message is optional: error is null by default, and the result alone then tells of the
    // failure.
    if (error) *error = "the OpenGL driver lacks glGetString";
    return false;
  }
  // GL hands out its strings as unsigned bytes, hence the cast to const char*. The text belongs to
  // the driver; it is only read here, neither kept nor freed.
  const int v = ParseVersion(reinterpret_cast<const char*>(getString(GL_VERSION)));
  // Tested before the list is searched, so an old driver is reported by its version and not by
  // whichever newer function it happens to lack first. An unreadable version is 0 and is turned
  // away here as well.
  if (v < 33) {
    // A v of 21 is written as 2.1 (21 / 10 and 21 % 10). A v of 0 gets the other wording, since
    // "offers 0.0" would mislead.
    if (error) {
      *error = v ? "OpenGL 3.3 is needed; the driver offers " + std::to_string(v / 10) + "." + std::to_string(v % 10)
                 : std::string("OpenGL 3.3 is needed; the driver names no version");
    }
    // Nothing global has been touched yet, so a context loaded earlier keeps its pointers and
    // version.
    return false;
  }
  // A few hundred pointers, kept on the heap instead of the stack and released on every way out.
  // All of them start as null.
  auto t = std::make_unique<Table>();
  // A sufficient version number is not taken as proof: every function of the list must really be
  // found. A single null is enough to refuse the driver, so that no caller meets a null pointer
  // later on.
  if (const char* missing = Find(lookup, *t)) {
    // The name returned by Find is a string literal, so it can be read here whatever becomes of
    // the table.
    if (error) *error = std::string("the OpenGL driver lacks ") + missing;
    // The partly filled table is dropped with the return and never reaches the globals.
    return false;
  }
  // From here on nothing can fail. The pointers and the version change under the same lock, so
  // Version cannot report the new number before the functions are in place.
  Set(*t);
  // Kept for Version, so that later callers need not ask the driver again.
  version = v;
  // The error string is left as the caller passed it, so the result, not an empty message, is the
  // sign of success.
  return true;
}

}  // namespace eng::gl
