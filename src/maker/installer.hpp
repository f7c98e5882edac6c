#pragma once
// A downloaded installer: the checks it must pass, where it is kept and how it is started.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.hpp"

inline constexpr uint64_t kSmallestInstaller = 1048576;  // 1 MiB
inline constexpr std::string_view kNotAnInstaller = "The update download isn't a valid installer. Try again later.";
inline constexpr std::string_view kTrustedCertificates = "/etc/ssl/certs/ca-certificates.crt";

// Judges the code signature of the file at a path: true only for a clean verification.
using SignatureCheck = std::function<bool(const std::filesystem::path&)>;

// At least 1 MiB and starting with "MZ".
bool looks_like_installer(std::string_view body);

// "KALDORA-VIEW-Setup-{version}.exe" with characters a file name cannot hold replaced by "_" and the
// version shortened so that the name fits in 255 bytes.
std::string installer_file_name(std::string_view version);

// The Authenticode signature checked by `osslsigncode verify` against `trusted` (PEM certificates).
// Anything but a clean verification, a missing tool included, is false.
bool verify_installer_signature(const std::filesystem::path& file,
                                const std::filesystem::path& trusted = std::filesystem::path(kTrustedCertificates));

// `verify_installer_signature` against the system's trusted certificates.
SignatureCheck system_signature_check();

// Checks `body`, writes it into a new private folder (0700) in the temporary folder ($TMPDIR, else /tmp)
// and checks the written file's signature there. The installer's path, or the error text.
Result<std::string> save_installer(std::string_view body, std::string_view version, const SignatureCheck& check);

// Starts the installer with its silent-install switches without waiting; nothing, or the error text.
std::optional<ErrorText> run_installer(const std::string& path);
