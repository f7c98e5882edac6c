#pragma once
// A private temporary folder set as HOME and the XDG folders for one test; everything is restored and
// removed afterwards. Tests that touch files use it so that nothing of the user's is read or written.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& path() const { return root_; }
  std::filesystem::path data_dir() const { return root_ / "data"; }  // also KALDORA_DATA_DIR

 private:
  std::filesystem::path root_;
  std::map<std::string, std::optional<std::string>> saved_;
};
