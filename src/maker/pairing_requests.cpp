/*
 * Sends pairing requests through http_exchange and turns the outcome into an error text or a
 * parsed JSON value. pairing_get and pairing_post only fill in a PairingRequest. pairing_exchange
 * sets the headers and asks for one byte beyond the limit, then sorts the answer by the stage at
 * which it stopped.
 */
#include "maker/pairing_requests.hpp"

#include <utility>

#include "text/url_host.hpp"
#include "text/utf8_text.hpp"

namespace {

const char kPairingUnexpected[] = "The pairing service sent an unexpected answer.";

}  // namespace

Result<JsonValue> pairing_get(const std::string& url, const std::string& secret) {
  PairingRequest request{url, "GET", "Bearer " + secret};
  return pairing_exchange(request, std::nullopt);
}

Result<JsonValue> pairing_post(const std::string& url, const std::string& json_body) {
  PairingRequest request{url, "POST", ""};
  return pairing_exchange(request, json_body);
}

Result<JsonValue> pairing_exchange(const PairingRequest& request, const std::optional<std::string>& body) {
  HttpExchange exchange;
  exchange.url = request.url;
  // A body makes the request a POST even when the method says otherwise.
  exchange.post = request.method == "POST" || body.has_value();
  exchange.headers = {"Accept: application/json"};
  if (!request.authorization.empty()) exchange.headers.push_back("Authorization: " + request.authorization);
  if (body) {
    exchange.headers.push_back("Content-Type: application/json");
    exchange.body = *body;
  }
  exchange.limit = kPairingByteLimit + 1;  // one byte more tells a too-long answer from one of the limit
  exchange.read_timeout = request.read_timeout;
  exchange.reach = request.reach;
  HttpAnswer answer = http_exchange(exchange);
  switch (answer.stage) {
    case HttpStage::Transport:
      // Only the host of the address goes into the message, never its path or its query.
      return error_text("Couldn't reach " + url_host(request.url, kHostName) + " (" + answer.description + ").");
    case HttpStage::Status:
      return error_text("The pairing service answered HTTP " + std::to_string(answer.status) + ".");
    case HttpStage::Body:
      return error_text(kPairingUnexpected);
    case HttpStage::Done:
      break;
  }
  // A body of kPairingByteLimit + 1 bytes was cut at the exchange limit, so the whole answer was
  // too long.
  if (answer.body.size() > kPairingByteLimit) return error_text(kPairingUnexpected);
  std::optional<JsonValue> value = parse_json(utf8_lossy(answer.body));
  if (!value) return error_text(kPairingUnexpected);
  return std::move(*value);
}
