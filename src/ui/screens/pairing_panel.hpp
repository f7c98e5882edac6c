#pragma once
// The phone pairing panel: the QR code of this computer's pairing page, the short address to type by
// hand, and the TV code and PIN as chips that copy themselves. While it is drawn it keeps the pairing
// service polled every few seconds, so a playlist sent from the phone arrives quickly.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "maker/pairing_records.hpp"

class App;

// While the pairing panel shows, it asks the pairing service every 4 seconds.
inline constexpr double kOpenPanelPairingPollSeconds = 4.0;

// Whether the panel polls now: never polled, or at least 4 whole seconds since the last poll (a clock
// reading before the stamp counts as no time passed).
bool pairing_poll_due(std::optional<double> last_poll, double now);

// Where the modules of an n x n code go in a square: whole-pixel modules leaving at least two modules of
// white on each side, the code centred on whole pixels.
struct QrPlacement {
  float module = 0;
  ImVec2 origin;
};
QrPlacement qr_placement(ImVec2 min, float side, uint32_t modules_per_side);

// A white rounded square with the code's dark modules in black, unrounded so that scanners read it.
void paint_qr_code(ImDrawList& painter, ImVec2 min, float side, const QrMatrix& code);

// Polls when due, asks for the next repaint after 4 s and draws the framed panel at the cursor, as wide
// as the available width.
void pairing_dialog(App& app);
