#pragma once
// The update check against the maker's feed and the installer download.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maker/installer.hpp"
#include "maker/update_records.hpp"
#include "net/json_value.hpp"
#include "platform/build_config.hpp"
#include "platform/result.hpp"

inline constexpr uint64_t kInstallerByteLimit = 524288000;  // 500 MiB

// Dotted version text as numbers: "1.10.2" -> 1, 10, 2; parts that are not plain numbers count as 0.
std::vector<uint64_t> parse_version(std::string_view text);

// True when `received` (as the feed wrote it) names a later version than `own`.
bool is_newer_version(std::string_view received, std::string_view own);

// The offer in a feed answer: its "windows" entry when it names an installer and a later version.
std::optional<UpdateInfo> read_update_offer(const JsonValue& answer, std::string_view own_version);

// Asks the feed whether a later version exists. Nothing when none is offered, or the error text.
Result<std::optional<UpdateInfo>> check_for_update(std::string_view feed_url = build_config::update_feed_url(),
                                                   std::string_view own_version = build_config::product_version());

void download_set_total(const DownloadProgressHandle& progress, uint64_t total);
void download_add_bytes(const DownloadProgressHandle& progress, uint64_t count);

// Downloads the offered installer, checks it and keeps it in a private temporary folder; its path, or the
// error text. `check` judges the saved file's code signature.
Result<std::string> download_installer(const UpdateInfo& info, const DownloadProgressHandle& progress,
                                       const SignatureCheck& check = system_signature_check());
