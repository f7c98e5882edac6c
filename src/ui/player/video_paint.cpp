#include "ui/player/video_paint.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "playback/mpv_player.hpp"

namespace {

// A paint callback waiting for the painter, with its own reference to the player. Jobs live on the GUI
// thread: a job runs once and is freed; one the painter never reached is freed a frame later.
struct PaintJob {
  std::shared_ptr<MpvPlayer> player;
  ImVec2 min, max;
  int frame = 0;
};

std::vector<std::unique_ptr<PaintJob>>& waiting_jobs() {
  static std::vector<std::unique_ptr<PaintJob>> jobs;
  return jobs;
}

std::unique_ptr<PaintJob> take_job(const void* job) {
  auto& jobs = waiting_jobs();
  auto found = std::find_if(jobs.begin(), jobs.end(), [&](const auto& waiting) { return waiting.get() == job; });
  if (found == jobs.end()) return nullptr;
  auto taken = std::move(*found);
  jobs.erase(found);
  return taken;
}

// The point (x, y) relative to the screen's top-left corner `origin`.
ScreenPoint on_screen(float x, float y, ImVec2 origin) { return ScreenPoint{x - origin.x, y - origin.y}; }

void run_paint_job(const ImDrawList*, const ImDrawCmd* command) {
  auto job = take_job(command->UserCallbackData);
  const ImDrawData* draw_data = ImGui::GetDrawData();
  if (!job || !draw_data) return;
  ImVec2 origin = draw_data->DisplayPos;
  PaintInfo info;
  info.rect_min = on_screen(job->min.x, job->min.y, origin);
  info.rect_max = on_screen(job->max.x, job->max.y, origin);
  info.clip_min = on_screen(command->ClipRect.x, command->ClipRect.y, origin);
  info.clip_max = on_screen(command->ClipRect.z, command->ClipRect.w, origin);
  info.pixels_per_point = draw_data->FramebufferScale.x;
  info.screen_width = static_cast<int>(std::lround(draw_data->DisplaySize.x * draw_data->FramebufferScale.x));
  info.screen_height = static_cast<int>(std::lround(draw_data->DisplaySize.y * draw_data->FramebufferScale.y));
  job->player->render_frame(info);
}

}  // namespace

void paint_video(ImDrawList& painter, ImVec2 min, ImVec2 max, std::shared_ptr<MpvPlayer> player) {
  if (!player) return;
  int frame = ImGui::GetFrameCount();
  auto& jobs = waiting_jobs();
  std::erase_if(jobs, [&](const auto& job) { return job->frame < frame - 1; });
  jobs.push_back(std::make_unique<PaintJob>(PaintJob{std::move(player), min, max, frame}));
  painter.AddCallback(run_paint_job, jobs.back().get());
  painter.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}
