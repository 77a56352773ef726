/*
 * Keeps integers, floats and texts in three maps and, for the file store, mirrors them to a JSON
 * file. Setters edit the maps and then call changed(), which does nothing in memory-only use; the
 * file store saves there, or inside a batch marks the change for endBatch(). Loading goes through
 * parse() and saving through serialize(), under one shared size limit. Nothing here locks, so a
 * store must not be used from several threads at once.
 */
#include "engine/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/json.h"

namespace wordgame {

// --- MemoryPreferences ------------------------------------------------------------------------

namespace {
// The maps compare with std::less<>, so a string_view is looked up without building a string. A
// key stored under another kind is not in this map and gives the fallback.
template <class Map, class T>
T lookup(const Map& map, std::string_view key, T fallback) {
  auto it = map.find(key);
  return it == map.end() ? fallback : it->second;
}
}  // namespace

int MemoryPreferences::getInt(std::string_view key, int fallback) const {
  return lookup(values_.ints, key, fallback);
}
float MemoryPreferences::getFloat(std::string_view key, float fallback) const {
  return lookup(values_.floats, key, fallback);
}
std::string MemoryPreferences::getString(std::string_view key, std::string fallback) const {
  return lookup(values_.strings, key, std::move(fallback));
}

void MemoryPreferences::setInt(std::string_view key, int value) {
  removeKey(key);  // a key holds one kind at a time
  values_.ints[std::string(key)] = value;
  changed();
}
void MemoryPreferences::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) return;  // not storable as JSON; the old value stays
  removeKey(key);
  values_.floats[std::string(key)] = value;
  changed();
}
void MemoryPreferences::setString(std::string_view key, std::string value) {
  removeKey(key);
  values_.strings[std::string(key)] = std::move(value);
  changed();
}

bool MemoryPreferences::has(std::string_view key) const {
  return values_.ints.find(key) != values_.ints.end() ||
         values_.floats.find(key) != values_.floats.end() ||
         values_.strings.find(key) != values_.strings.end();
}

// Does not call changed(), because the setters use it before storing the new value: a notification
// here would write the file once without the key. All three maps are checked rather than stopping
// at the first hit, which matters because parse() accepts the same key in two sections.
bool MemoryPreferences::removeKey(std::string_view key) {
  bool removed = false;
  if (auto it = values_.ints.find(key); it != values_.ints.end()) {
    values_.ints.erase(it);
    removed = true;
  }
  if (auto it = values_.floats.find(key); it != values_.floats.end()) {
    values_.floats.erase(it);
    removed = true;
  }
  if (auto it = values_.strings.find(key); it != values_.strings.end()) {
    values_.strings.erase(it);
    removed = true;
  }
  return removed;
}

// Erasing an absent key notifies nobody, so it costs no file write.
void MemoryPreferences::erase(std::string_view key) {
  if (removeKey(key)) changed();
}

void MemoryPreferences::eraseAll() {
  values_ = {};
  changed();
}

std::vector<std::string> MemoryPreferences::keys() const {
  std::vector<std::string> out;
  for (const auto& [k, v] : values_.ints) out.push_back(k);
  for (const auto& [k, v] : values_.floats) out.push_back(k);
  for (const auto& [k, v] : values_.strings) out.push_back(k);
  // Each map is sorted by itself, but the three runs placed one after another are not.
  std::sort(out.begin(), out.end());
  return out;
}

// --- FilePreferences --------------------------------------------------------------------------

namespace {

// 4194304 bytes. The loader and the writer both compare with ">", so a store of exactly this size
// is written and can be read back.
constexpr std::size_t kMaxStoreBytes = 4u << 20;

// Must be called before any other system call, which could overwrite errno.
std::string errnoText() { return std::strerror(errno); }

// "/a/prefs.json" gives "/a"; a bare "prefs.json" gives ".", the working directory.
std::string folderOf(const std::string& path) {
  std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// write() may take less than it was offered: if 6 of 10 bytes go out, the next round offers the 4
// from offset 6. A call interrupted by a signal is repeated.
Result<void> writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errnoText());
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// Removes temp files left by a writer that died between creating and renaming them.
void removeStaleTemps(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path target(path);
  // Must match the template save() passes to mkstemp(), for example "prefs.json.tmp.".
  const std::string prefix = target.filename().string() + ".tmp.";
  for (std::filesystem::directory_iterator it(folderOf(path), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) std::filesystem::remove(it->path(), ec);
  }
}

Result<void> ensureFolder(const std::string& path) {
  const std::string folder = folderOf(path);
  std::error_code ec;
  // A folder that already exists keeps its permissions; they are set below just for one created
  // here.
  if (std::filesystem::is_directory(folder, ec)) return {};
  std::filesystem::create_directories(folder, ec);
  if (ec) return fail("cannot create \"" + folder + "\": " + ec.message());
  // Private to the user: the store may hold a session token.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  return {};
}

}  // namespace

std::string FilePreferences::serialize(const PreferenceValues& values) {
  Json out = Json::object();
  Json ints = Json::object();
  for (const auto& [k, v] : values.ints) ints[k] = v;
  Json floats = Json::object();
  for (const auto& [k, v] : values.floats) floats[k] = v;
  Json strings = Json::object();
  for (const auto& [k, v] : values.strings) strings[k] = v;
  out["ints"] = std::move(ints);
  out["floats"] = std::move(floats);
  out["strings"] = std::move(strings);
  return out.dump(1) + "\n";
}

// One bad entry fails the whole text, so a caller never gets half a store. Missing sections count
// as empty, and other top-level keys are ignored.
Result<PreferenceValues> FilePreferences::parse(std::string_view text) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    return fail(std::string("bad JSON: ") + e.what());
  }
  if (!doc.is_object()) return fail("expected a JSON object");
  PreferenceValues values;
  for (const char* section : {"ints", "floats", "strings"}) {
    auto it = doc.find(section);
    if (it == doc.end()) continue;
    if (!it->is_object()) return fail(std::string("\"") + section + "\" is not an object");
    for (auto m = it->begin(); m != it->end(); ++m) {
      const std::string where = std::string("\"") + section + "\": \"" + m.key() + "\"";
      const Json& v = m.value();
      // Sections are told apart by their first letter, so a further section would need a different
      // one.
      if (section[0] == 'i') {
        // An unsigned above INT64_MAX would wrap to a negative int64 and pass the range check.
        if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX) ||
            v.get<std::int64_t>() < INT32_MIN || v.get<std::int64_t>() > INT32_MAX) {
          // 2147483647 is accepted; 2147483648 and 3.0 both end here, the first for its range and
          // the second because JSON parsing makes it a float.
          return fail(where + " is not an integer");
        }
        values.ints[m.key()] = v.get<int>();
      } else if (section[0] == 'f') {
        // A double beyond float range becomes inf, which the writer cannot store: refuse it here.
        if (!v.is_number()) return fail(where + " is not a number");
        if (!std::isfinite(v.get<float>())) return fail(where + " is out of range");
        values.floats[m.key()] = v.get<float>();
      } else {
        if (!v.is_string()) return fail(where + " is not text");
        values.strings[m.key()] = v.get<std::string>();
      }
    }
  }
  return values;
}

Result<std::unique_ptr<FilePreferences>> FilePreferences::createFresh(std::string path) {
  if (Result<void> r = ensureFolder(path); !r.ok()) return r.error();
  removeStaleTemps(path);
  return std::unique_ptr<FilePreferences>(new FilePreferences(std::move(path)));
}

Result<std::unique_ptr<FilePreferences>> FilePreferences::create(std::string path) {
  if (Result<void> r = ensureFolder(path); !r.ok()) return r.error();
  removeStaleTemps(path);
  std::unique_ptr<FilePreferences> store(new FilePreferences(path));
  // O_NOFOLLOW makes the open fail when the path's last part is a symbolic link. That is reported
  // as an error, unlike a missing file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return store;  // a first run: an empty store
    return fail("preferences \"" + path + "\": cannot open: " + errnoText());
  }
  struct stat info {};
  std::string text;
  bool tooLarge = false;
  // The check is made on the open descriptor, so it concerns the same file that is read below.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    if ((info.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      // Tested after each block, so at most one buffer beyond the limit is held in memory.
      if (text.size() > kMaxStoreBytes) {
        tooLarge = true;
        break;
      }
    }
  } else {
    ::close(fd);
    return fail("preferences \"" + path + "\": not a regular file");
  }
  ::close(fd);
  if (tooLarge) return fail("preferences \"" + path + "\": the file is too large");
  Result<PreferenceValues> values = parse(text);
  if (!values.ok()) return fail("preferences \"" + path + "\": " + values.error().message);
  // Assigned directly, without changed(), so loading does not write the file again.
  store->values_ = std::move(values.value());
  return store;
}

Result<void> FilePreferences::save() {
  const std::string data = serialize(values_);
  // A file the loader would refuse is never written: the next start would lose every value.
  if (data.size() > kMaxStoreBytes) {
    return fail("preferences \"" + path_ + "\": " + std::to_string(data.size()) + " bytes exceed the limit of " +
                std::to_string(kMaxStoreBytes) + "; the last file is kept");
  }
  // The temp file is in the target's folder because rename() replaces a file atomically only
  // within one file system. mkstemp() fills in the X characters in place, so temp then holds the
  // real name.
  std::string temp = path_ + ".tmp.XXXXXX";
  const int fd = ::mkstemp(temp.data());  // created with mode 0600
  if (fd < 0) return fail("preferences \"" + path_ + "\": cannot create a temp file: " + errnoText());
  ::fchmod(fd, 0600);
  Result<void> written = writeAll(fd, data);
  // The data must reach the disk before the rename; otherwise a crash could leave the final name
  // on an incomplete file.
  if (written.ok() && ::fsync(fd) != 0) written = fail(errnoText());
  ::close(fd);
  if (!written.ok()) {
    ::unlink(temp.c_str());
    return fail("preferences \"" + path_ + "\": cannot write: " + written.error().message);
  }
  if (::rename(temp.c_str(), path_.c_str()) != 0) {
    // Copied before unlink(), which may change errno.
    const std::string why = errnoText();
    ::unlink(temp.c_str());
    return fail("preferences \"" + path_ + "\": cannot replace: " + why);
  }
  // The rename itself is made durable by syncing the folder.
  const int dir = ::open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failure to open the folder is not reported, since the new file is already in place.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

void FilePreferences::changed() {
  if (batchDepth_ > 0) {
    // Written at the batch's end; a text too large to write back is refused now all the same.
    const std::size_t size = serialize(values_).size();
    oversized_ = size > kMaxStoreBytes;
    if (oversized_) {
      refusedInBatch_ = "preferences \"" + path_ + "\": " + std::to_string(size) + " bytes exceed the limit of " +
                        std::to_string(kMaxStoreBytes) + "; the last file is kept";
    }
    // Set even for a refused text: setString() then puts the old value back, and the batch's end
    // writes the restored maps.
    unsaved_ = true;
    return;
  }
  Result<void> saved = save();
  if (saved.ok()) {
    lastWriteError_.reset();
  } else {
    lastWriteError_ = saved.error().message;
    // Separates a refusal for size, which setString() undoes, from a disk error, after which the
    // value stays in memory.
    oversized_ = serialize(values_).size() > kMaxStoreBytes;
  }
}

void FilePreferences::endBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  // Only the outermost end writes: with two batches open, the first endBatch() lowers the depth to
  // 1 and returns here.
  if (batchDepth_ > 0 || !unsaved_) return;
  unsaved_ = false;
  // The depth is now 0, so this call takes the direct path and saves.
  changed();
  // The batch's own write went well, but a value in it was refused: that stays the news.
  if (refusedInBatch_) lastWriteError_ = std::move(refusedInBatch_);
  // A moved-from optional still counts as holding a value, so without the reset a later batch
  // would report this refusal again.
  refusedInBatch_.reset();
}

// A text that would make the store too large to read back is refused: the key keeps what it
// held, in memory as in the file, and lastWriteError says why.
void FilePreferences::setString(std::string_view key, std::string value) {
  // All three kinds are copied, because the base setter removes the key from every map.
  std::optional<std::string> oldText;
  std::optional<int> oldInt;
  std::optional<float> oldFloat;
  if (auto it = values_.strings.find(key); it != values_.strings.end()) oldText = it->second;
  if (auto it = values_.ints.find(key); it != values_.ints.end()) oldInt = it->second;
  if (auto it = values_.floats.find(key); it != values_.floats.end()) oldFloat = it->second;
  // An earlier change may have left the flag set, and a successful save does not clear it.
  oversized_ = false;
  MemoryPreferences::setString(key, std::move(value));
  if (!oversized_) return;
  oversized_ = false;
  // The old value goes back without changed(): outside a batch the refused write left the file
  // alone, and inside one the write at its end is already pending. A key that was new is simply
  // absent again.
  removeKey(key);
  if (oldText) values_.strings[std::string(key)] = std::move(*oldText);
  if (oldInt) values_.ints[std::string(key)] = *oldInt;
  if (oldFloat) values_.floats[std::string(key)] = *oldFloat;
}

std::string defaultPreferencesPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative value is passed over; "/data" gives "/data/wordgame/prefs.json".
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/wordgame/prefs.json";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share/wordgame/prefs.json";
  }
  // With neither variable usable, the store is relative to the working directory.
  return "wordgame-prefs.json";
}

}  // namespace wordgame
