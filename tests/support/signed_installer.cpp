/*
 * Builds a zero-padded PE header in memory and signs it by running outside programs. The
 * TestSigner constructor makes a self-signed key and certificate with openssl. sign writes the
 * bytes to a file in the folder, runs osslsigncode and reads the signed copy back. Each run has a
 * 60-second limit, and a run that fails or exits non-zero throws std::runtime_error.
 */
#include "support/signed_installer.hpp"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/process.hpp"
#include "support/test_files.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Little-endian: put16(b, 0x44, 0x14C) writes 0x4C, then 0x01; the caller keeps at + 1 inside b.
void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void run_or_throw(const std::string& program, const std::vector<std::string>& args) {
  Result<int> status = run_program(program, args, 60s);
  if (!status.ok() || status.value() != 0) throw std::runtime_error(program + " failed");
}

}  // namespace

std::string fake_installer_bytes(size_t size) {
  // A size under 4,096 becomes 4,096, which also keeps every offset written below inside the
  // buffer (the last ends at byte 184).
  std::string b(std::max<size_t>(size, 4096), '\0');
  b[0] = 'M';
  b[1] = 'Z';
  put32(b, 0x3C, 0x40);  // where the PE header starts
  std::memcpy(&b[0x40], "PE\0\0", 4);
  put16(b, 0x44, 0x14C);    // i386
  put16(b, 0x54, 0xE0);     // optional header size
  put16(b, 0x56, 0x0102);   // executable, 32-bit
  // The optional header follows the 4-byte signature at 0x40 and the 20-byte file header at 0x44.
  const size_t optional = 0x58;
  put16(b, optional, 0x10B);          // PE32
  put32(b, optional + 32, 0x1000);    // section alignment
  put32(b, optional + 36, 0x200);     // file alignment
  put16(b, optional + 48, 4);         // subsystem version
  put32(b, optional + 56, 0x1000);    // image size
  put32(b, optional + 60, 0x200);     // header size
  put16(b, optional + 68, 2);         // GUI subsystem
  put32(b, optional + 92, 16);        // data directories
  return b;
}

TestSigner::TestSigner(const fs::path& folder)
    : folder_(folder), key_(folder / "signer-key.pem"), cert_(folder / "signer-cert.pem") {
  fs::create_directories(folder_);
  run_or_throw("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key_.string(), "-out",
                           cert_.string(), "-days", "3650", "-subj", "/CN=KALDORA test signer"});
}

std::string TestSigner::sign(const std::string& bytes) const {
  fs::path in = folder_ / "unsigned.exe";
  fs::path out = folder_ / "signed.exe";
  std::error_code ignored;
  // An old signed.exe is removed first, so the bytes read back come from this run.
  fs::remove(out, ignored);
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  run_or_throw("osslsigncode", {"sign", "-certs", cert_.string(), "-key", key_.string(), "-in", in.string(), "-out",
                                out.string()});
  return read_file(out);
}
