/*
 * Serves reads from a map filled once from the backend, and passes each changed value on to the
 * backend before the setter returns. A slot's `saved` flag links the two: it lets Set skip a value
 * the backend already holds and retry one whose save failed. One mutex guards the map for readers
 * and writers alike.
 */
#include "platform/storage/prefs_store.h"

#include <bit>

#include "platform/engine/log.h"
#include "platform/storage/memory_prefs.h"
#include "platform/storage/sqlite_prefs.h"

namespace eng {
namespace {

// Floats compare by bits, so -0.0f replaces 0.0f and a NaN can be skipped.
bool SameValue(const PrefValue& a, const PrefValue& b) {
  // Types must match first; this also makes the std::get<float> on `b` below valid.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  }
  return a == b;
}

}  // namespace

PrefsStore::PrefsStore() : PrefsStore(std::make_unique<MemoryPrefs>()) {}

PrefsStore::PrefsStore(std::unique_ptr<PrefsBackend> backend) : backend_(std::move(backend)) {
  for (auto& [key, value] : backend_->Load()) {
    // Loaded values start as saved, so setting one to what it already holds writes nothing.
    values_.insert_or_assign(std::move(key), Slot{std::move(value), true});
  }
}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::filesystem::path& file) {
  std::string error;
  if (auto backend = SqlitePrefs::Open(file, &error)) {
    return std::make_unique<PrefsStore>(std::move(backend));
  }
  log::Warn("prefs: cannot use ", file.string(), " (", error,
            "); preferences are kept in memory and will not be saved this run");
  // The default constructor uses MemoryPrefs, whose empty path lets callers tell this store from
  // one backed by a file.
  return std::make_unique<PrefsStore>();
}

template <typename T>
T PrefsStore::Get(std::string_view key, T fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // get_if gives null when the slot holds another type, so GetFloat on a key holding the int 80
  // returns the fallback, not 80.0.
  const T* v = std::get_if<T>(&it->second.value);
  return v ? *v : fallback;
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
  return Get<std::int32_t>(key, fallback);
}

float PrefsStore::GetFloat(std::string_view key, float fallback) const {
  return Get<float>(key, fallback);
}

// Kept apart from Get so that the fallback becomes a string only when needed. The stored text is
// copied while the lock is held, so a later Set cannot change what the caller has.
std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (const auto* v = std::get_if<std::string>(&it->second.value)) return *v;
  }
  return std::string(fallback);
}

void PrefsStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// Rewriting an unchanged value costs nothing: the game may set the same key
// every frame. A value whose save failed is written again on the next Set.
void PrefsStore::Set(std::string_view key, PrefValue value) {
  // Held through the backend's Save too, so saves reach the backend in the same order as the
  // changes to the map. A slow save therefore makes readers wait.
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) {
    // A new key starts unsaved and falls through to the Save below.
    it = values_.emplace(std::string(key), Slot{std::move(value), false}).first;
  } else if (it->second.saved && SameValue(it->second.value, value)) {
    return;
  } else {
    it->second.value = std::move(value);
  }
  // On failure the new value stays readable in memory and only the flag records that it was not
  // stored.
  it->second.saved = backend_->Save(key, it->second.value);
}

std::vector<PrefEntry> PrefsStore::All() const {
  std::lock_guard lock(mutex_);
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, slot] : values_) {
    PrefEntry& e = out.emplace_back();
    e.key = key;
    // The type follows the variant's index, so each std::get below matches the alternative held; a
    // new PrefValue alternative needs a PrefType and a case here.
    e.type = TypeOf(slot.value);
    switch (e.type) {
      case PrefType::Int: e.int_value = std::get<std::int32_t>(slot.value); break;
      case PrefType::Float: e.float_value = std::get<float>(slot.value); break;
      case PrefType::String: e.string_value = std::get<std::string>(slot.value); break;
    }
  }
  return out;
}

std::filesystem::path PrefsStore::Path() const { return backend_->Path(); }

bool PrefsStore::Saved(std::string_view key) const {
  // MemoryPrefs reports every save as successful, so the flag alone would claim that values held
  // only in memory are in a file.
  if (backend_->Path().empty()) return false;
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  return it != values_.end() && it->second.saved;
}

}  // namespace eng
