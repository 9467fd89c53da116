#pragma once

#include <filesystem>
#include <map>
#include <mutex>

#include "settings/Defaults.h"
#include "settings/ObserverList.h"

namespace verbaloom {

// The user's settings as one JSON object file. Each write reaches the disk atomically
// (temporary file in the same folder, fsync, rename) before observers hear of it; a file
// that is not a JSON object is moved aside and the store starts empty.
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
  void persistLocked() const;

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
  ObserverList observers_;
};

}  // namespace verbaloom
