#pragma once
// Scene and template files kept on disk as read: the values of every file a
// load parses go into one file in the cache folder per asset folder
// ("data-values-<digest of the asset folder>.bin"), keyed by the file's name,
// length and a digest of its text, so a later
// process reading the same text takes its values from there instead of
// parsing it again (a start-up parses over a megabyte of JSON, and its values
// come back from the cache at a small part of the cost). An entry is used
// only when the file's magic, format and reader version match, the entry's
// text key and checksum match, and its layout checks out value by value;
// anything else is parsed again, and the file is rewritten at the end of the
// load that found it missing or stale (to a temporary name, then renamed, so
// processes writing at once never see half a file). An unwritable folder
// only costs the next start the parsing. Messages about a bad text are the
// reader's own: a text that fails to parse is never cached.
#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/engine/data_reader.h"

namespace eng {

namespace data_cache {

// The folder of the cache file; empty (the default, and what tests get)
// keeps nothing on disk and parses every text.
void SetFolder(std::filesystem::path folder);
const std::filesystem::path& Folder();

// The values of `text`, read from the cache file of `assets` (the folder the
// file is from) when it holds them for this name and text, else parsed in
// place (`text` must then outlive them, as with ParseDataInPlace) and kept
// for the next Save. Throws DataError as the reader does.
DataDocument Parse(const std::string& assets, const std::string& file, const std::string& text);

// The cache file of the data files under `assets`.
std::filesystem::path FileFor(const std::string& assets);

// Writes the cache file when Parse parsed what the file did not hold. With
// `release` it also lets go of the file's contents read (the next Parse
// reads it again); without, they are kept for the loads to come.
void Save(bool release);

// Since the process started: texts whose values came from the cache file,
// texts parsed, cache files written, entries refused (damaged or stale file).
struct Counts {
  std::size_t hits = 0, parsed = 0, writes = 0, refused = 0;
};
Counts counts();

}  // namespace data_cache
}  // namespace eng
