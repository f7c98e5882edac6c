/*
 * Tests the protection of stored text. protect_stored_text and PieceProtector produce bytes that
 * start with a marker and depend on a 32-byte key file found through storage_key_path.
 * unprotect_stored_bytes, its in-place form and read_stored_file turn those bytes back into text,
 * and return bytes without the marker unchanged as plain text. Protected data that is altered or
 * cut fails to read. Reading never creates or replaces the key, while protecting makes one and
 * sets aside a key file that has the wrong size or is not a regular file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/protection.hpp"
#include "support/temp_home.hpp"
#include "support/test_files.hpp"

TEST(Protection, RoundTripAndPlainText) {
  TempHome home;
  // Ten bytes keep the marker but cut off the rest, so they are read as damaged protected data,
  // not as plain text.
  EXPECT_FALSE(unprotect_stored_bytes(protect_stored_text("x").value().substr(0, 10)).ok());
  std::string text = "{\"password\": \"hunter2\"}";
  std::string first = protect_stored_text(text).value();
  std::string second = protect_stored_text(text).value();
  EXPECT_EQ(first.substr(0, 4), "KVP1");
  // The size is the four-byte marker, twelve more bytes before the text, one byte per byte of text
  // and sixteen after it: for this 23-byte text, 4 + 12 + 23 + 16 = 55.
  EXPECT_EQ(first.size(), 4 + 12 + text.size() + 16);
  EXPECT_NE(first, second);  // a fresh nonce each time
  EXPECT_EQ(first.find("hunter2"), std::string::npos);
  EXPECT_EQ(unprotect_stored_bytes(first).value(), text);
  EXPECT_EQ(unprotect_stored_bytes(second).value(), text);
  // Bytes without the marker, the empty string included, come back as they are.
  EXPECT_EQ(unprotect_stored_bytes("{\"plain\": 1}").value(), "{\"plain\": 1}");
  EXPECT_EQ(unprotect_stored_bytes("").value(), "");
  EXPECT_EQ(unprotect_stored_bytes(protect_stored_text("").value()).value(), "");

  std::string altered_marker = first;
  // Index 3 is the last letter of the marker, so changing it makes the whole string read as plain
  // text.
  altered_marker[3] = '2';
  EXPECT_EQ(unprotect_stored_bytes(altered_marker).value(), altered_marker);  // no marker: plain
}

TEST(Protection, TextProtectedInPiecesReadsBackWhole) {
  TempHome home;
  auto protector = PieceProtector::start();
  ASSERT_TRUE(protector.ok()) << protector.error();
  // The header comes first; each piece's ciphertext is exactly as long as the piece, the empty
  // piece included, and finish supplies the trailing bytes.
  std::string stored = protector.value().header();
  std::string ciphertext;
  for (std::string_view piece : {"{\"password\": ", "", "\"hunter2\"}"}) {
    ASSERT_TRUE(protector.value().protect(piece, ciphertext));
    EXPECT_EQ(ciphertext.size(), piece.size());
    stored += ciphertext;
  }
  stored += protector.value().finish().value();
  EXPECT_EQ(stored.substr(0, 4), "KVP1");
  EXPECT_EQ(stored.find("hunter2"), std::string::npos);
  EXPECT_EQ(unprotect_stored_bytes(stored).value(), "{\"password\": \"hunter2\"}");
  // Byte 20 lies in the ciphertext, just past the 16 header bytes, and flipping one bit of it
  // makes the whole read fail.
  stored[20] ^= 1;
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());
}

TEST(Protection, KeyProblemsFail) {
  TempHome home;
  std::string stored = protect_stored_text("{}").value();
  auto key = storage_key_path().value();
  EXPECT_EQ(key, home.path() / ".config" / "kaldora-view" / "storage.key");

  std::filesystem::remove(key);
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());  // reading never makes a key
  EXPECT_FALSE(std::filesystem::exists(key));
  // Protecting makes a new key, and under that key the old bytes can no longer be read.
  std::string under_new_key = protect_stored_text("{}").value();
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());
  EXPECT_EQ(unprotect_stored_bytes(under_new_key).value(), "{}");

  std::string tampered = under_new_key;
  // The last byte belongs to the bytes that finish appends after the ciphertext; flipping it makes
  // the read fail.
  tampered.back() ^= 0x01;
  EXPECT_FALSE(unprotect_stored_bytes(tampered).ok());

  // Without XDG_CONFIG_HOME the path is still under HOME/.config; once HOME is gone too, there is
  // no path and protecting fails.
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(storage_key_path().value(), home.path() / ".config" / "kaldora-view" / "storage.key");
  unsetenv("HOME");
  EXPECT_FALSE(storage_key_path());
  EXPECT_FALSE(protect_stored_text("{}").ok());
}

namespace {

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the files the key was set aside under, found by their name prefix.
std::vector<std::filesystem::path> damaged_keys(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("storage.key.damaged-")) found.push_back(entry.path());
  return found;
}

}  // namespace

TEST(Protection, KeyOfTheWrongSizeIsSetAsideAndReplaced) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty (a crash right after the file was made)", ""},
      {"short", "short"},
      {"one byte short", std::string(31, 'k')},
      {"one byte long", std::string(33, 'k')},
  };
  // Each case gets a fresh home, so set-aside copies from earlier cases do not add to the count.
  for (const Case& c : cases) {
    TempHome home;
    std::string stored = protect_stored_text("{}").value();
    auto key = storage_key_path().value();
    // The key is overwritten with wrong-size bytes; 31 and 33 are the nearest wrong sizes around
    // the expected 32.
    std::ofstream(key, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(unprotect_stored_bytes(stored).ok()) << c.label;
    EXPECT_EQ(file_bytes(key), c.bytes) << c.label << ": reading never replaces the key";

    Result<std::string> again = protect_stored_text("{\"n\": 1}");
    ASSERT_TRUE(again.ok()) << c.label << ": " << again.error();
    EXPECT_EQ(unprotect_stored_bytes(again.value()).value(), "{\"n\": 1}") << c.label;
    // The replacement key has the right size, and its mode is owner read and write only.
    EXPECT_EQ(std::filesystem::file_size(key), 32u) << c.label;
    struct stat info {};
    ASSERT_EQ(stat(key.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << c.label;
    auto aside = damaged_keys(key.parent_path());
    ASSERT_EQ(aside.size(), 1u) << c.label;
    EXPECT_EQ(file_bytes(aside[0]), c.bytes) << c.label;

    // The new key stays: nothing is set aside again, and no temporary file is left.
    std::string with_new_key = protect_stored_text("{}").value();
    EXPECT_EQ(unprotect_stored_bytes(with_new_key).value(), "{}") << c.label;
    EXPECT_EQ(damaged_keys(key.parent_path()).size(), 1u) << c.label;
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(key.parent_path())) ++files;
    // Exactly two entries remain: the new key and the single copy that was set aside.
    EXPECT_EQ(files, 2u) << c.label;
  }
}

TEST(Protection, AKeyOfTheRightSizeIsNeverReplaced) {
  TempHome home;
  auto key = storage_key_path().value();
  std::filesystem::create_directories(key.parent_path());
  // A key of the right size is used as it is, whatever its bytes.
  const std::string chosen(32, 'z');
  std::ofstream(key, std::ios::binary) << chosen;
  std::string stored = protect_stored_text("{}").value();
  EXPECT_EQ(file_bytes(key), chosen);
  EXPECT_EQ(unprotect_stored_bytes(stored).value(), "{}");
  EXPECT_TRUE(damaged_keys(key.parent_path()).empty());
}

TEST(Protection, InPlaceReadingMatchesTheCopy) {
  TempHome home;
  const std::string text = "{\"password\": \"hunter2\"}";
  // The inputs are protected text, protected empty text and plain text.
  for (const std::string& stored : {protect_stored_text(text).value(), protect_stored_text("").value(), text}) {
    std::string bytes = stored;
    // Spare room is reserved so that any reallocation would show; the text is shorter than the
    // stored bytes, so it fits in the same buffer.
    bytes.reserve(bytes.size() + 64);
    const size_t capacity = bytes.capacity();
    ASSERT_TRUE(unprotect_stored_bytes_in_place(bytes).ok());
    EXPECT_EQ(bytes, unprotect_stored_bytes(stored).value());
    EXPECT_EQ(bytes.capacity(), capacity) << "the spare room behind the text stays";
  }
  std::string altered = protect_stored_text(text).value();
  altered[20] ^= 1;
  EXPECT_FALSE(unprotect_stored_bytes_in_place(altered).ok());
  EXPECT_EQ(altered.find("hunter2"), std::string::npos) << "no unverified text is left behind";
  std::string short_bytes = protect_stored_text(text).value().substr(0, 10);
  EXPECT_FALSE(unprotect_stored_bytes_in_place(short_bytes).ok());
}

TEST(Protection, StoredFilesAreReadIntoTheCallersRoom) {
  TempHome home;
  const std::string text = "{\"password\": \"hunter2\"}";
  const std::string stored = protect_stored_text(text).value();
  const std::filesystem::path file = home.path() / "stored";
  // Writes the bytes to a file and lets read_stored_file ask for a room of the size it needs; the
  // room is filled with '#' so stale bytes would show, and the result is whether the read
  // succeeded together with what the room holds afterwards.
  auto read = [&](const std::string& bytes) {
    write_file(file, bytes);
    std::string room;
    auto result = read_stored_file(file, [&](size_t size) {
      room.assign(size, '#');
      return room.data();
    });
    return std::pair(result.ok(), room);
  };
  EXPECT_EQ(read(stored), std::pair(true, text));
  EXPECT_EQ(read(protect_stored_text("").value()), std::pair(true, std::string()));
  EXPECT_EQ(read(text), std::pair(true, text)) << "plain text comes back unchanged";
  EXPECT_EQ(read("KV"), std::pair(true, std::string("KV"))) << "shorter than the marker: plain";

  std::string altered = stored;
  altered[20] ^= 1;
  // The damaged forms are one flipped bit, the last byte cut off, one byte added, and only the
  // first 20 bytes.
  const std::string damaged[] = {altered, stored.substr(0, stored.size() - 1), stored + "x", stored.substr(0, 20)};
  for (const std::string& bytes : damaged) {
    auto [ok, room] = read(bytes);
    EXPECT_FALSE(ok) << bytes.size();
    EXPECT_EQ(room.find("hunter2"), std::string::npos) << "no unverified text is left behind";
  }
  // A missing file fails; here the callback would give no room at all.
  EXPECT_FALSE(read_stored_file(home.path() / "missing", [](size_t) -> char* { return nullptr; }).ok());
}

// A pipe with no writer where the key or a stored file should be fails at once instead of holding the
// start until a writer comes.
TEST(Protection, APipeInPlaceOfTheKeyOrAStoredFileFailsAtOnce) {
  TempHome home;
  const std::string stored = protect_stored_text("{}").value();
  const std::filesystem::path key = storage_key_path().value();
  const std::filesystem::path pipe = home.path() / "stored";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  auto read = read_stored_file(pipe, [](size_t) -> char* { return nullptr; });
  ASSERT_FALSE(read.ok());
  // The error names the kind of file found in place of a regular file.
  EXPECT_NE(read.error().find("Is a named pipe, not a file"), std::string::npos) << read.error();

  std::filesystem::remove(key);
  // A pipe with no writer now stands where the key file was.
  ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0);
  EXPECT_FALSE(unprotect_stored_bytes(stored).ok());
  EXPECT_EQ(std::filesystem::status(key).type(), std::filesystem::file_type::fifo) << "reading never replaces the key";
}

// Something that can never be read as a key (a pipe, a device, a folder, also behind a link) is set aside
// as a key of the wrong size is, and a new key made: otherwise no save could succeed.
TEST(Protection, AKeyThatIsNoFileIsSetAsideAndReplaced) {
  struct Case {
    const char* label;
    std::function<void(const std::filesystem::path&)> plant;
    std::filesystem::file_type aside;
  };
  using Type = std::filesystem::file_type;
  // A link to /dev/null is moved as the link itself, so each set-aside entry keeps the type it
  // had.
  const Case cases[] = {
      {"a named pipe", [](const auto& key) { ASSERT_EQ(::mkfifo(key.c_str(), 0600), 0); }, Type::fifo},
      {"a folder", [](const auto& key) { std::filesystem::create_directory(key); }, Type::directory},
      {"a link to a device", [](const auto& key) { std::filesystem::create_symlink("/dev/null", key); }, Type::symlink},
  };
  for (const Case& c : cases) {
    TempHome home;
    const auto key = storage_key_path().value();
    std::filesystem::create_directories(key.parent_path());
    c.plant(key);
    Result<std::string> stored = protect_stored_text("{\"n\": 1}");
    ASSERT_TRUE(stored.ok()) << c.label << ": " << stored.error();
    EXPECT_EQ(unprotect_stored_bytes(stored.value()).value(), "{\"n\": 1}") << c.label;
    // A size of 32 shows that a regular key file now stands where the pipe, folder or link was.
    EXPECT_EQ(std::filesystem::file_size(key), 32u) << c.label;
    auto aside = damaged_keys(key.parent_path());
    ASSERT_EQ(aside.size(), 1u) << c.label;
    EXPECT_EQ(std::filesystem::symlink_status(aside[0]).type(), c.aside) << c.label << ": moved as it was";
  }
}
