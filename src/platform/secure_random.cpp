/*
 * Fills a buffer from the kernel's generator, trying getrandom first and falling back to
 * /dev/urandom only when getrandom fails with an error other than an interruption.
 */
#include "platform/secure_random.hpp"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool fill_from_getrandom(std::span<uint8_t> out) {
  size_t done = 0;
  while (done < out.size()) {
    ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool fill_from_urandom(std::span<uint8_t> out) {
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < out.size()) {
    ssize_t got = read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    // A zero-byte read (end of file) or an error other than an interruption stops the loop early,
    // so the size check below returns false.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  close(fd);
  return done == out.size();
}

}  // namespace

bool fill_secure_random(std::span<uint8_t> out) {
  return fill_from_getrandom(out) || fill_from_urandom(out);
}
