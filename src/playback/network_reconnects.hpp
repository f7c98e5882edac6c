#pragma once
// The network layer's own reconnects ("stream-lavf-o"), set before each file is opened.
//
// A live server that ends every answer by closing the connection (no length, not chunked) is opened
// again by the network layer itself, at once and without end, and the player never reports an end.
// The network layer does log each reconnect, but the new connection is made right after the message,
// so counting messages could stop a dead channel only after one connection too many. A live channel
// is therefore opened with no reconnects at all: each end of its stream reaches the application, which
// counts it and reloads within its budget. Other files keep reconnects, which resume a broken download.
#include <string>

inline constexpr const char* kReconnectOption = "stream-lavf-o";

// The option's value for a live channel (`live`) or any other file.
std::string reconnect_options(bool live);
