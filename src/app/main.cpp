// The program's entry: window options, then the toolkit's run function with the application.
#include <imgui.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "platform/window.hpp"
#include "provider/brand_images.hpp"
#include "ui/fonts.hpp"

namespace {

// Stand-in until the application object lands: the central panel's fill and nothing else.
class ShellApp final : public GuiApp {
 public:
  void update(GuiContext&) override {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0x0d, 0x07, 0x1d, 0xff));
    ImGui::Begin("##central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::End();
    ImGui::PopStyleColor();
  }
  void on_exit() override {}
};

WindowOptions window_options() {
  WindowOptions options;
  options.title = "KALDORA VIEW";
  options.width = 1280;
  options.height = 740;
  options.min_width = 960;
  options.min_height = 600;
  options.icon = window_icon();
  return options;
}

int program_entry() {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");  // libmpv refuses to start under any other numeric locale
  auto error = run_window("KALDORA VIEW", window_options(), [](GuiContext&) {
    install_fonts(ImGui::GetIO());
    return std::make_unique<ShellApp>();
  });
  if (error) {
    std::fprintf(stderr, "%s\n", error->c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  int status = program_entry();
  std::fflush(nullptr);
  // Detached worker threads may still run: static destructors must not run under them.
  _exit(status);
}
