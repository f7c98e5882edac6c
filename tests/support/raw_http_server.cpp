/*
 * Listens on a loopback port chosen by the kernel and, on its own thread, answers every connection
 * with the same fixed bytes. For each client it reads until the end of the request headers or
 * until the client stops sending, writes the whole answer, counts the connection and closes it.
 * The bytes go out as given, so a test can serve any answer, well formed or not.
 */
#include "support/raw_http_server.hpp"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace fake {

RawHttpServer::RawHttpServer(std::string answer)
    : answer_(std::move(answer)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 16) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (listener_ >= 0) close(listener_);
    throw std::runtime_error("raw server: cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
  shutdown(listener_, SHUT_RDWR);  // wakes the waiting accept
  // join returns once serve has left its loop after accept fails.
  thread_.join();
  close(listener_);
}

void RawHttpServer::serve() {
  while (true) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    ++connections_;
    std::string request;
    char buffer[4096];
    // Only the headers are awaited; any request body is left unread.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = read(client, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    for (size_t written = 0; written < answer_.size();) {
      // MSG_NOSIGNAL turns a write to a client that has gone away into an error, rather than a
      // SIGPIPE that would end the test program.
      const ssize_t n = send(client, answer_.data() + written, answer_.size() - written, MSG_NOSIGNAL);
      if (n <= 0) break;
      written += static_cast<size_t>(n);
    }
    close(client);
  }
}

}  // namespace fake
