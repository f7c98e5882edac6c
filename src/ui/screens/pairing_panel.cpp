/*
 * Draws the card for sending a playlist from a phone: a QR square on the left, with instructions
 * and copyable code and PIN to its right. pairing_dialog is the per-frame entry point. It polls
 * the App once the interval has passed, asks the waker for a repaint after that interval so
 * polling goes on without input, then draws the framed card. The device's QR matrix is cached in
 * app.pairing.qr, keyed by the page address, and re-encoded only when that address changes. With
 * no device or no code, a spinner placeholder fills the square.
 */
#include "ui/screens/pairing_panel.hpp"

#include <imgui_internal.h>

#include <cmath>

#include "app/app.hpp"
#include "maker/pairing_client.hpp"
#include "platform/build_config.hpp"
#include "text/url_host.hpp"
#include "ui/widgets/card_frame.hpp"
#include "ui/widgets/copy_chip.hpp"
#include "ui/widgets/labels.hpp"
#include "ui/widgets/palette.hpp"
#include "ui/widgets/spinner.hpp"

namespace {

// Side of the square in pixels, reserved for either the code or the placeholder.
constexpr float kQrSide = 150;

// The QR code of the device's pairing page, encoded once per address and kept in the App; none when the
// address does not fit a code.
const QrMatrix* pairing_code_for(App& app, const Device& device) {
  const std::string page = pairing_page_url(device);
  // Encodes again when nothing is cached or the address differs. A failed encode returns before
  // the cache is touched, leaving the old pair in place.
  if (!app.pairing.qr || app.pairing.qr->first != page) {
    std::optional<QrMatrix> encoded = qr_matrix(page);
    if (!encoded) return nullptr;
    app.pairing.qr = std::make_pair(page, std::move(*encoded));
  }
  return &app.pairing.qr->second;
}

void paint_placeholder(ImDrawList& painter, ImVec2 min, float side) {
  painter.AddRectFilled(min, ImVec2(min.x + side, min.y + side), palette::raised_fill, 10);
  const ImVec2 centre(min.x + side / 2, min.y + side / 2);
  paint_spinner(painter, centre, 22, palette::accent, ImGui::GetTime());
}

void pairing_chips(App& app, const Device& device) {
  // The chip shows the formatted code, but the raw code is what is copied.
  if (copy_chip("TV CODE", format_tv_code(device.code))) app.copy_text(device.code, "Code copied");
  ImGui::SameLine(0, 12);
  if (copy_chip("PIN", device.pin)) app.copy_text(device.pin, "PIN copied");
}

void pairing_panel_text(App& app, const std::optional<Device>& device) {
  const std::string host = without_scheme(build_config::pairing_origin(), "https://");
  label("Send a playlist from your phone", TextStyle{17, palette::text, FontFamily::Bold});
  add_space(2);
  if (!device) {
    wrapped_label("Getting this computer's code from " + host + "\xE2\x80\xA6", TextStyle{kBodySize, palette::icon});
    wrapped_label("This needs an internet connection. You can still paste your link above.",
                  TextStyle{12.5f, palette::muted_text});
    return;
  }
  wrapped_label("Scan the code with your phone, or go to " + host + "/tv and enter:",
                TextStyle{kBodySize, palette::icon});
  add_space(8);
  pairing_chips(app, *device);
  add_space(6);
  wrapped_label(
      "The playlist appears here by itself a few seconds after you send it. This code is permanent for this "
      "computer.",
      TextStyle{12.5f, palette::muted_text});
}

void pairing_panel(App& app, const std::optional<Device>& device) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 min = window->DC.CursorPos;
  const ImRect square(min, ImVec2(min.x + kQrSide, min.y + kQrSide));
  // ItemSize and ItemAdd with id 0 register the square as a plain, non-interactive item, so
  // SameLine can place the text group to its right.
  ImGui::ItemSize(square.GetSize());
  ImGui::ItemAdd(square, 0);
  const QrMatrix* code = device ? pairing_code_for(app, *device) : nullptr;
  if (code != nullptr) {
    paint_qr_code(*window->DrawList, min, kQrSide, *code);
  } else {
    paint_placeholder(*window->DrawList, min, kQrSide);
  }
  ImGui::SameLine(0, 18);
  ImGui::BeginGroup();
  pairing_panel_text(app, device);
  ImGui::EndGroup();
}

void pairing_frame(App& app) {
  const std::optional<Device> device = app.store.device;  // a copy: a click may change the App
  pairing_panel(app, device);
}

}  // namespace

bool pairing_poll_due(std::optional<double> last_poll, double now) {
  // Due on the first call, then once the whole seconds elapsed reach the interval. A clock that
  // went backwards counts as zero. Example with a 5 s interval: 4.9 s floors to 4 and is not due,
  // while 5.0 s is due.
  if (!last_poll) return true;
  const double passed = std::max(0.0, now - *last_poll);
  return std::floor(passed) >= kOpenPanelPairingPollSeconds;
}

QrPlacement qr_placement(ImVec2 min, float side, uint32_t modules_per_side) {
  const float n = static_cast<float>(modules_per_side);
  // The module is the largest whole pixel size that fits n + 4 modules, and never below 1. The
  // grid is centred and its origin rounded, leaving at least two modules of margin on each side.
  // Example: side 150 and n 25 give floor(150 / 29) = 5, a 125-pixel grid and an offset of 75 -
  // 62.5 = 12.5, which is then rounded.
  const float module = std::max(1.0f, std::floor(side / (n + 4)));
  const ImVec2 centre(min.x + side / 2, min.y + side / 2);
  return QrPlacement{module, ImVec2(std::round(centre.x - n * module / 2), std::round(centre.y - n * module / 2))};
}

void paint_qr_code(ImDrawList& painter, ImVec2 min, float side, const QrMatrix& code) {
  painter.AddRectFilled(min, ImVec2(min.x + side, min.y + side), IM_COL32_WHITE, 10);
  const uint32_t n = code.size;
  // An empty code, or a module list shorter than n × n, leaves only the white square.
  if (n == 0 || code.modules.size() < static_cast<size_t>(n) * n) return;
  const QrPlacement at = qr_placement(min, side, n);
  // Unrounded rectangles are plain quads without anti-aliased edges: crisp modules on whole pixels.
  for (uint32_t r = 0; r < n; ++r) {
    for (uint32_t c = 0; c < n; ++c) {
      if (!code.dark(r, c)) continue;
      const ImVec2 a(at.origin.x + static_cast<float>(c) * at.module, at.origin.y + static_cast<float>(r) * at.module);
      painter.AddRectFilled(a, ImVec2(a.x + at.module, a.y + at.module), IM_COL32_BLACK);
    }
  }
}

void pairing_dialog(App& app) {
  const double now = app.services.monotonic_now();
  if (pairing_poll_due(app.pairing.last_poll, now)) app.poll_pairing(false);
  // The repaint is requested on every frame while the dialog is open, provided a waker exists.
  if (app.ctx.waker) app.ctx.waker->request_repaint_after(kOpenPanelPairingPollSeconds);
  show_frame(kCardLook, [&] { pairing_frame(app); });
}
