/*
 * Picks the network layer's reconnect settings: none for live channels, resuming reconnects for
 * anything else.
 */
#include "playback/network_reconnects.hpp"

std::string reconnect_options(bool live) {
  return live ? "reconnect=0,reconnect_streamed=0" : "reconnect=1,reconnect_streamed=1,reconnect_delay_max=5";
}
