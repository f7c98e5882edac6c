/*
 * Tests the TV pairing client from secret to playlist. new_device_secret turns bytes from a
 * RandomFill into a 32 to 48 character secret over kSecretAlphabet, skipping biased bytes and
 * topping up when short. format_tv_code, pairing_page_url and qr_matrix produce what the user
 * sees; the QR code is checked both by its format bits and by decoding a rendered image with
 * zbarimg. register_device and fetch_remote_playlist run against a FakeServices server to test
 * request shape, strict or lenient JSON reading, failure texts, the https rule and redirects.
 */
#include "maker/pairing_client.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/process.hpp"
#include "support/fake_services.hpp"
#include "support/temp_home.hpp"
#include "text/entry_text.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Random bytes from a fixed list of draws, for the secret's character rules.
RandomFill scripted(std::vector<std::vector<uint8_t>> draws) {
  // Draws live behind shared pointers, so every copy of the returned function advances one shared
  // position. Each call fills out by repeating the next draw cyclically (out[i] = draw[i % size])
  // and returns false once the draws are used up.
  auto shared = std::make_shared<std::vector<std::vector<uint8_t>>>(std::move(draws));
  auto next = std::make_shared<size_t>(0);
  return [shared, next](std::span<uint8_t> out) {
    if (*next >= shared->size()) return false;
    const std::vector<uint8_t>& draw = (*shared)[(*next)++];
    for (size_t i = 0; i < out.size(); ++i) out[i] = draw[i % draw.size()];
    return true;
  };
}

// True when no character falls outside kSecretAlphabet; an empty string passes.
bool only_alphabet(const std::string& secret) {
  return secret.find_first_not_of(kSecretAlphabet) == std::string::npos;
}

}  // namespace

TEST(NewDeviceSecret, EveryDrawHasTheRightLengthAndCharacters) {
  // One counter per alphabet position (62 slots); find gives each character's index.
  std::array<size_t, 62> seen{};
  for (int i = 0; i < 2000; ++i) {
    std::optional<std::string> secret = new_device_secret();
    ASSERT_TRUE(secret);
    ASSERT_GE(secret->size(), 32u);
    ASSERT_LE(secret->size(), 48u);
    ASSERT_TRUE(only_alphabet(*secret)) << *secret;
    for (char c : *secret) seen[kSecretAlphabet.find(c)]++;
  }
  for (size_t count : seen) EXPECT_GT(count, 0u) << "every character of the alphabet turns up";
}

TEST(NewDeviceSecret, MapsBytesAndSkipsTheBiasedOnes) {
  std::vector<uint8_t> low(48);
  // i * 5 for i below 48 reaches at most 235, so no byte is skipped and all 48 become characters.
  for (size_t i = 0; i < low.size(); ++i) low[i] = static_cast<uint8_t>(i * 5);  // all at most 247
  std::optional<std::string> secret = new_device_secret(scripted({low}));
  ASSERT_TRUE(secret);
  EXPECT_EQ(secret->size(), 48u);
  EXPECT_EQ(secret->substr(0, 6), "AFKPUZ");  // 0, 5, 10, 15, 20, 25
  // The six-byte draw repeats to fill the request, and each byte maps by its value modulo 62: 0 is
  // "A", 26 "a", 52 "0", 61 "9", 62 "A" again, and 247 (3 * 62 + 61) "9". Bytes from 248 (4 * 62)
  // up are skipped, since keeping them would favour the first characters.
  EXPECT_EQ((*new_device_secret(scripted({{0, 26, 52, 61, 62, 247}})))[3], '9');
  EXPECT_EQ(new_device_secret(scripted({{0, 26, 52, 61, 62, 247}}))->substr(0, 6), "Aa09A9");  // 62 wraps to "A", 247 is "9"

  // 20 usable bytes of 48: short, so more draws add 8 characters each until 32 are reached.
  std::vector<uint8_t> mostly_high(48, 250);
  for (size_t i = 0; i < 20; ++i) mostly_high[i] = 1;  // "B"
  std::vector<uint8_t> top_up(48, 2);                  // "C"
  // The first draw gives 20 'B', then each top-up adds 8 'C': 28 is still under 32 and 36 is not,
  // so the result stops at 36 characters.
  std::optional<std::string> topped = new_device_secret(scripted({mostly_high, top_up, top_up}));
  ASSERT_TRUE(topped);
  EXPECT_EQ(*topped, std::string(20, 'B') + std::string(8, 'C') + std::string(8, 'C'));
}

TEST(NewDeviceSecret, NoSecretWithoutSecureRandomness) {
  // An exhausted script and an empty RandomFill both give no secret.
  EXPECT_FALSE(new_device_secret(scripted({})));
  EXPECT_FALSE(new_device_secret(RandomFill()));
  std::vector<uint8_t> short_draw(48, 250);
  // Ten usable bytes need a top-up, which this script cannot supply.
  for (size_t i = 0; i < 10; ++i) short_draw[i] = 3;
  EXPECT_FALSE(new_device_secret(scripted({short_draw}))) << "a failure while topping up gives no secret";
}

TEST(FormatTvCode, SplitsSixCharactersInTheMiddle) {
  // The hyphen goes after the third of exactly six characters, counted as characters rather than
  // bytes; any other length is returned unchanged.
  EXPECT_EQ(format_tv_code("ABC123"), "ABC-123");
  EXPECT_EQ(format_tv_code("ÄÖÜäöü"), "ÄÖÜ-äöü");
  EXPECT_EQ(format_tv_code("日本語テレビ"), "日本語-テレビ");
  EXPECT_EQ(format_tv_code("ABC12"), "ABC12");
  EXPECT_EQ(format_tv_code("ABC1234"), "ABC1234");
  EXPECT_EQ(format_tv_code("ÄÖ"), "ÄÖ") << "six bytes, two characters";
  EXPECT_EQ(format_tv_code(""), "");
}

TEST(PairingPageUrl, EncodesCodeAndPinSeparately) {
  EXPECT_EQ(pairing_page_url(Device{"ABC123", "4821"}, "https://pair.example"),
            "https://pair.example/tv?code=ABC123&pin=4821");
  // Code and pin are percent-encoded separately: space is %20, & is %26, / is %2F and é becomes
  // its UTF-8 bytes %C3%A9, so an & in the code cannot start a new parameter.
  EXPECT_EQ(pairing_page_url(Device{"A B&C", "1/2é"}, "https://pair.example"),
            "https://pair.example/tv?code=A%20B%26C&pin=1%2F2%C3%A9");
  // Without an origin argument, the address starts from build_config::pairing_origin().
  EXPECT_TRUE(pairing_page_url(Device{"X", "Y"}).starts_with(std::string(build_config::pairing_origin()) + "/tv?"));
}

namespace {

// Format information: level M is "00" in the two top bits once the fixed mask is removed.
int error_correction_bits(const QrMatrix& m) {
  // Bits 14..9 along row 8, then (8,7), (8,8), (7,8), then column 8 upwards from row 5 to row 0.
  std::vector<bool> bits;
  // Row 8, columns 0 to 5: column 6 is the timing pattern and holds no format bit.
  for (uint32_t c = 0; c <= 5; ++c) bits.push_back(m.dark(8, c));
  bits.push_back(m.dark(8, 7));
  bits.push_back(m.dark(8, 8));
  bits.push_back(m.dark(7, 8));
  for (int r = 5; r >= 0; --r) bits.push_back(m.dark(static_cast<uint32_t>(r), 8));
  unsigned format = 0;
  // Bits are pushed most significant first, so after all 15 (and the XOR with 0x5412) the two
  // highest hold the error correction level.
  for (bool bit : bits) format = (format << 1) | (bit ? 1u : 0u);
  format ^= 0x5412;
  return static_cast<int>(format >> 13);
}

// Renders the matrix with a four-module quiet zone, 6 pixels a module, as a binary PGM.
void write_pgm(const QrMatrix& m, const fs::path& path) {
  const uint32_t scale = 6;
  // Four quiet modules on each side add 8, so a 33-module code becomes (33 + 8) * 6 = 246 pixels
  // square.
  const uint32_t side = (m.size + 8) * scale;
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << side << " " << side << "\n255\n";
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      // Signed, so quiet-zone pixels give negative module numbers and fall through to white.
      int64_t row = static_cast<int64_t>(y / scale) - 4;
      int64_t column = static_cast<int64_t>(x / scale) - 4;
      bool dark = row >= 0 && column >= 0 && row < m.size && column < m.size &&
                  m.dark(static_cast<uint32_t>(row), static_cast<uint32_t>(column));
      // PGM grey 0 is black and 255 is white.
      out.put(static_cast<char>(dark ? 0 : 255));
    }
  }
}

// Runs zbarimg through sh, passing both paths as $1 and $2 with "sh" as $0, so they are not pasted
// into the command text. Gives "" when the run fails or exits non-zero, and otherwise the first
// line of the output.
std::string run_zbarimg(const fs::path& image, const fs::path& output) {
  // zbarimg writes the decoded text to its standard output; a shell is not needed to capture it.
  Result<int> status = run_program("sh", {"-c", "zbarimg --raw -q \"$1\" > \"$2\"", "sh", image.string(),
                                          output.string()}, 60s);
  if (!status.ok() || status.value() != 0) return "";
  std::ifstream in(output);
  std::string text;
  std::getline(in, text);
  return text;
}

}  // namespace

TEST(QrMatrix, LevelMAndReadableBack) {
  const std::string address = "https://pair.kaldora.example/tv?code=ABC123&pin=4821";
  std::optional<QrMatrix> matrix = qr_matrix(address);
  ASSERT_TRUE(matrix);
  // The side is 17 + 4 * version, so it is 1 modulo 4 and at least 21 (version 1).
  EXPECT_EQ(matrix->size % 4, 1u);
  EXPECT_GE(matrix->size, 21u);
  // Modules are stored one per cell, size * size in all.
  EXPECT_EQ(matrix->modules.size(), static_cast<size_t>(matrix->size) * matrix->size);
  EXPECT_EQ(error_correction_bits(*matrix), 0) << "level M";
  // 52 bytes at level M need version 4 (33 modules): version 3 holds only 42.
  EXPECT_EQ(matrix->size, 33u);
  // Finder pattern corners.
  EXPECT_TRUE(matrix->dark(0, 0));
  EXPECT_TRUE(matrix->dark(0, matrix->size - 1));
  EXPECT_TRUE(matrix->dark(matrix->size - 1, 0));
  // (1,1) lies in the light ring inside the top-left finder pattern.
  EXPECT_FALSE(matrix->dark(1, 1));

  TempHome home;
  write_pgm(*matrix, home.path() / "code.pgm");
  // The round trip through a real decoder shows the matrix is readable, not only correctly shaped.
  EXPECT_EQ(run_zbarimg(home.path() / "code.pgm", home.path() / "decoded.txt"), address);
}

TEST(QrMatrix, TooLongTextGivesNothing) {
  // Level M holds at most 2331 bytes, in version 40, so 4000 cannot fit and 2000 can.
  EXPECT_FALSE(qr_matrix(std::string(4000, 'x')));
  EXPECT_TRUE(qr_matrix(std::string(2000, 'x')));
}

class PairingServiceTest : public ::testing::Test {
 protected:
  fake::FakeServices service_;
  // 36 characters, inside the 32 to 48 range and all from the alphabet.
  const std::string secret_ = "Secret0123456789abcdefghijklmnopQRST";
};

TEST_F(PairingServiceTest, RegisterPostsTheSecretAsJson) {
  // Spaces and leading zeros are kept: register_device does no trimming of code or pin.
  service_.set_device(" AB C12 ", "  0042");
  Result<Device> device = register_device(secret_, service_.origin());
  ASSERT_TRUE(device.ok()) << device.error();
  EXPECT_EQ(device.value().code, " AB C12 ") << "taken as sent";
  EXPECT_EQ(device.value().pin, "  0042");

  auto requests = service_.requests_to("/api/tv/register");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "{\"secret\":\"" + secret_ + "\"}");
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_EQ(requests[0].header("accept"), "application/json");
  // Registration sends the secret only in the body, with no Authorization header.
  EXPECT_FALSE(requests[0].header("authorization"));
}

TEST_F(PairingServiceTest, RegistrationAnswersWithoutTwoNonEmptyStringsAreUnexpected) {
  // Empty pin, numeric code, missing pin, null code, an array, a bare string and a bare number all
  // fail with the same text.
  for (const std::string answer : {R"({"code":"ABC123","pin":""})", R"({"code":123456,"pin":"1"})",
                                   R"({"code":"ABC123"})", R"({"code":null,"pin":"1"})", R"(["ABC123","1"])",
                                   R"("ABC123")", "42"}) {
    service_.set_device_json(answer);
    Result<Device> device = register_device(secret_, service_.origin());
    ASSERT_FALSE(device.ok()) << answer;
    EXPECT_EQ(device.error(), "The pairing service sent an unexpected answer.");
  }
}

TEST_F(PairingServiceTest, PlaylistQueryCarriesTheBearerSecret) {
  // Link and name are trimmed of outer spaces, while updatedAt is read as a number.
  service_.set_playlist_json(R"({"link":"  http://tv.example/get.php?u=1  ","name":" Home ","updatedAt":1712345678})");
  Result<std::optional<RemotePlaylist>> polled = fetch_remote_playlist(secret_, service_.origin());
  ASSERT_TRUE(polled.ok()) << polled.error();
  ASSERT_TRUE(polled.value());
  EXPECT_EQ(polled.value()->link, "http://tv.example/get.php?u=1");
  EXPECT_EQ(polled.value()->name, "Home");
  EXPECT_EQ(polled.value()->updated_at, 1712345678);
  auto requests = service_.requests_to("/api/tv/playlist");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The poll is a GET whose only credential is the bearer header.
  EXPECT_EQ(requests[0].header("authorization"), "Bearer " + secret_);
}

TEST_F(PairingServiceTest, PlaylistAnswersAreReadLeniently) {
  struct Case {
    std::string answer;
    bool waiting;
    std::string name;
    int64_t updated_at;
  };
  // Missing, blank or non-string links and non-object roots give an ok answer with no playlist,
  // meaning still waiting. With a usable link, an updatedAt that is not an integer within int64
  // reads as 0: a fraction, a string, 2^64 - 1, or beyond either end. INT64_MAX and -5 are kept, a
  // non-string name becomes "", and a 100000-character name comes back as entry_text makes it.
  const Case cases[] = {
      {R"({})", false, "", 0},
      {R"({"link":"   "})", false, "", 0},
      {R"({"link":42})", false, "", 0},
      {R"([{"link":"http://x"}])", false, "", 0},
      {R"("http://x")", false, "", 0},
      {R"({"link":"http://x","updatedAt":1.5})", true, "", 0},
      {R"({"link":"http://x","updatedAt":"1712345678"})", true, "", 0},
      {R"({"link":"http://x","updatedAt":18446744073709551615})", true, "", 0},
      {R"({"link":"http://x","updatedAt":99999999999999999999})", true, "", 0},
      {R"({"link":"http://x","updatedAt":-99999999999999999999})", true, "", 0},
      {R"({"link":"http://x","name":" 99999999999999999999 ","updatedAt":99999999999999999999})", true,
       "99999999999999999999", 0},
      {R"({"link":"http://x","updatedAt":9223372036854775807})", true, "", INT64_MAX},
      {R"({"link":"http://x","updatedAt":-5})", true, "", -5},
      {R"({"link":"http://x","name":7})", true, "", 0},
      {R"({"link":"http://x","name":")" + std::string(100000, 'n') + "\"}", true, entry_text(std::string(100000, 'n')), 0},
  };
  for (const Case& c : cases) {
    service_.set_playlist_json(c.answer);
    Result<std::optional<RemotePlaylist>> polled = fetch_remote_playlist(secret_, service_.origin());
    ASSERT_TRUE(polled.ok()) << c.answer << ": " << polled.error();
    ASSERT_EQ(polled.value().has_value(), c.waiting) << c.answer;
    if (!c.waiting) continue;
    EXPECT_EQ(polled.value()->link, "http://x");
    EXPECT_EQ(polled.value()->name, c.name) << c.answer;
    EXPECT_EQ(polled.value()->updated_at, c.updated_at) << c.answer;
  }
}

TEST_F(PairingServiceTest, ServiceFailuresComeBackAsTheirTexts) {
  service_.set_reply("GET", "/api/tv/playlist", fake::Reply{503, "{}"});
  auto status = fetch_remote_playlist(secret_, service_.origin());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "The pairing service answered HTTP 503.");

  // A 10485760-byte link plus its JSON wrapper exceeds the size limit, so the answer is refused as
  // unexpected.
  service_.set_reply("GET", "/api/tv/playlist", fake::Reply{200, "{\"link\":\"" + std::string(10485760, 'x') + "\"}"});
  auto too_long = fetch_remote_playlist(secret_, service_.origin());
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error(), "The pairing service sent an unexpected answer.");

  // A body that is not JSON gets the same text as a wrongly shaped one.
  service_.set_reply("POST", "/api/tv/register", fake::Reply{200, "not json"});
  auto unreadable = register_device(secret_, service_.origin());
  ASSERT_FALSE(unreadable.ok());
  EXPECT_EQ(unreadable.error(), "The pairing service sent an unexpected answer.");
}

TEST_F(PairingServiceTest, OnlySecureAddressesBeyondThisComputer) {
  // Refused before any connection is made: nothing leaves the machine.
  auto plain = fetch_remote_playlist(secret_, "http://pair.kaldora.example");
  ASSERT_FALSE(plain.ok());
  EXPECT_EQ(plain.error(), "Couldn't reach pair.kaldora.example (an https address is required).");
  // Plain http is refused for a private network address too; only this computer is exempt.
  auto registered = register_device(secret_, "http://10.0.0.1:8080");
  ASSERT_FALSE(registered.ok());
  EXPECT_TRUE(registered.error().starts_with("Couldn't reach 10.0.0.1 (")) << registered.error();
}

TEST_F(PairingServiceTest, RedirectToAnInsecureHostIsRefusedBeforeAnythingIsSent) {
  fake::FakeServices elsewhere;
  // 0.0.0.0 reaches this computer, but it is not the loopback address: the rule refuses it.
  service_.set_reply("GET", "/api/tv/playlist",
                     fake::Reply{302, "", "text/plain",
                                 "http://0.0.0.0:" + std::to_string(elsewhere.port()) + "/api/tv/playlist"});
  auto polled = fetch_remote_playlist(secret_, service_.origin());
  ASSERT_FALSE(polled.ok());
  EXPECT_EQ(polled.error(), "Couldn't reach 127.0.0.1 (an https address is required).");
  EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(PairingServiceTest, BearerSecretStaysWithItsHostAcrossRedirects) {
  fake::FakeServices elsewhere;
  elsewhere.set_reply("GET", "/api/tv/playlist", fake::Reply{200, R"({"link":"http://moved"})"});
  service_.set_reply("GET", "/api/tv/playlist",
                     fake::Reply{302, "", "text/plain", elsewhere.url("/api/tv/playlist")});
  // The poll still succeeds through the second FakeServices, but the Authorization header is
  // dropped at the redirect and the secret appears in no forwarded header.
  auto polled = fetch_remote_playlist(secret_, service_.origin());
  ASSERT_TRUE(polled.ok()) << polled.error();
  auto forwarded = elsewhere.requests_to("/api/tv/playlist");
  ASSERT_EQ(forwarded.size(), 1u);
  EXPECT_FALSE(forwarded[0].header("authorization")) << "the secret went to another host";
  for (const auto& [name, value] : forwarded[0].headers) EXPECT_EQ(value.find(secret_), std::string::npos) << name;
}
