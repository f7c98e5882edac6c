#pragma once
// Windows installer stand-ins for update tests: a minimal PE image of any size, and a self-made
// code-signing key and certificate (openssl) with which osslsigncode signs such an image.
#include <filesystem>
#include <string>

// A PE image that osslsigncode accepts, padded with zeros to `size` bytes (at least 4,096).
std::string fake_installer_bytes(size_t size);

// A signing identity trusted by nobody: a self-signed certificate made for one test.
class TestSigner {
 public:
  explicit TestSigner(const std::filesystem::path& folder);  // throws when openssl fails

  const std::filesystem::path& certificate() const { return cert_; }

  // `bytes` signed with this identity (Authenticode, through osslsigncode); throws on failure.
  std::string sign(const std::string& bytes) const;

 private:
  std::filesystem::path folder_;
  std::filesystem::path key_;
  std::filesystem::path cert_;
};
