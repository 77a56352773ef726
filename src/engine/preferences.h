#pragma once
// Preferences: integer, float and text values under text keys. A key holds one kind at a time;
// setting another kind replaces it, and reading it as the wrong kind gives the default.
//
// FilePreferences keeps one JSON file ({"ints":{},"floats":{},"strings":{}}), mode 0600,
// rewritten atomically on every change (temp file in the same folder, fsync, rename, fsync of the
// folder), so a crash leaves either the old or the new store, never a torn one.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.h"

namespace wordgame {

class Preferences {
 public:
  virtual ~Preferences() = default;
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual float getFloat(std::string_view key, float fallback = 0) const = 0;
  virtual std::string getString(std::string_view key, std::string fallback = {}) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  // Non-finite values are not stored (the old value stays).
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string value) = 0;
  virtual bool has(std::string_view key) const = 0;
  virtual void erase(std::string_view key) = 0;
  virtual void eraseAll() = 0;
  // All keys, sorted.
  virtual std::vector<std::string> keys() const = 0;
  // Between these, changes are kept and written together at the end: the engine holds a batch
  // open for each frame, so the dozen values one server answer stores cost one write (and its
  // syncs), not twelve. Batches nest; outside one every change is written at once.
  virtual void beginBatch() {}
  virtual void endBatch() {}
};

// Holds a batch open for its scope.
class PreferencesBatch {
 public:
  explicit PreferencesBatch(Preferences& prefs) : prefs_(prefs) { prefs_.beginBatch(); }
  ~PreferencesBatch() { prefs_.endBatch(); }
  PreferencesBatch(const PreferencesBatch&) = delete;
  PreferencesBatch& operator=(const PreferencesBatch&) = delete;

 private:
  Preferences& prefs_;
};

// The values of a store, shared by both implementations.
struct PreferenceValues {
  std::map<std::string, int, std::less<>> ints;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::string, std::less<>> strings;
};

class MemoryPreferences : public Preferences {
 public:
  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0) const override;
  std::string getString(std::string_view key, std::string fallback = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string value) override;
  bool has(std::string_view key) const override;
  void erase(std::string_view key) override;
  void eraseAll() override;
  std::vector<std::string> keys() const override;

  const PreferenceValues& values() const { return values_; }

 protected:
  // Called after every change; the file store writes itself here.
  virtual void changed() {}
  // Removes `key` of any kind without notifying; true when it was there.
  bool removeKey(std::string_view key);
  PreferenceValues values_;
};

class FilePreferences final : public MemoryPreferences {
 public:
  // Opens the store at `path`, creating its folder (mode 0700) when missing. A missing file is
  // an empty store; an unreadable or corrupt file is an error (nothing is overwritten — the
  // caller decides, e.g. by calling `createFresh`).
  static Result<std::unique_ptr<FilePreferences>> create(std::string path);
  // Opens the store at `path` as empty, ignoring its content; the old file is replaced on the
  // first write. For the app's recovery from a corrupt store (log a line first).
  static Result<std::unique_ptr<FilePreferences>> createFresh(std::string path);

  const std::string& path() const { return path_; }
  // The last failure to write the file, if the latest write failed (values stay in memory and
  // the next change tries again).
  const std::optional<std::string>& lastWriteError() const { return lastWriteError_; }
  // Writes the file now (also done after every change). A store larger than the loader reads
  // back (4 MiB) is not written; the last good file stays.
  Result<void> save();
  void setString(std::string_view key, std::string value) override;
  void beginBatch() override { ++batchDepth_; }
  void endBatch() override;

  // The store's JSON form and its parser (exposed for tests and the control protocol).
  static std::string serialize(const PreferenceValues& values);
  static Result<PreferenceValues> parse(std::string_view text);

 private:
  explicit FilePreferences(std::string path) : path_(std::move(path)) {}
  void changed() override;

  std::string path_;
  std::optional<std::string> lastWriteError_;
  bool oversized_ = false;  // the last write was refused for the store's size
  int batchDepth_ = 0;
  bool unsaved_ = false;  // a change in the open batch waits for its end
  std::optional<std::string> refusedInBatch_;  // why a value set in the open batch was refused
};

// $XDG_DATA_HOME/wordgame/prefs.json, or ~/.local/share/wordgame/prefs.json.
std::string defaultPreferencesPath();

}  // namespace wordgame
