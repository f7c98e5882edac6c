#pragma once
// Stream addresses come from providers and playlists. Only network streaming schemes and regular local
// files reach the player: libmpv's internal protocols (av://, lavfi://, memory://, edl://, ...) and
// devices would let a playlist decide what the player opens or generates.
#include <string_view>

inline constexpr const char* kUnplayableAddress = "This address can't be played.";

// True for http, https, rtmp, rtmps, rtsp, rtp, udp, srt and mms addresses (scheme case-insensitive), and
// for file:// addresses that name an existing regular file.
bool is_playable_address(std::string_view address);
