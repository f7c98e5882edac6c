#pragma once
// A server on 127.0.0.1 (port 0, own thread) that answers every connection with the same bytes, written
// as given, for answers a well-behaved server library cannot send (a malformed status line, say). It
// reads the request's head, writes the answer, closes, and counts the connections it accepted.
#include <atomic>
#include <string>
#include <thread>

namespace fake {

class RawHttpServer {
 public:
  explicit RawHttpServer(std::string answer);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int connections() const { return connections_.load(); }

 private:
  void serve();

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::thread thread_;
};

}  // namespace fake
