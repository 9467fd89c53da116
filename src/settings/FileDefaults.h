#pragma once

#include <filesystem>
#include <map>
#include <mutex>

#include "settings/Defaults.h"
#include "settings/ObserverList.h"

namespace verbaloom {

// The user's settings as one JSON object file.
// - Each write reaches the disk atomically (see replaceAtomically) before observers hear of
//   it; temporaries that killed writers left behind are swept when a store opens the file.
// - A symbolic link is written through: its target is replaced, the link stays.
// - A file that was read and is not a JSON object is moved aside and the store starts empty.
//   A file that cannot be read (permission denied, I/O error) is left alone: the store runs
//   on first-launch values in memory and never writes over it. A read-only file is kept
//   read-only; the store says once that settings cannot be saved.
// - Members the store does not use (arrays, objects, null) are written back as they were.
class FileDefaults : public Defaults {
 public:
  explicit FileDefaults(std::filesystem::path file);

  std::optional<Value> objectForKey(const std::string& key) const override;
  void setObject(const std::string& key, Value value) override;
  void removeObjectForKey(const std::string& key) override;
  ObserverHandle addObserver(Observer observer) override;

  const std::filesystem::path& path() const { return file_; }

  // $XDG_CONFIG_HOME/Verbaloom/defaults.json, else ~/.config/Verbaloom/defaults.json.
  static std::filesystem::path userFile();

 private:
  void load();
  void moveAside(const std::filesystem::path& target);
  void persistLocked();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;      // what the file holds
  std::map<std::string, std::string> kept_;  // members of other types, as JSON text
  bool saving_ = true;                       // false once the file could not be read
  bool saidReadOnly_ = false;
  ObserverList observers_;
};

}  // namespace verbaloom
