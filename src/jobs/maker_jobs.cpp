/*
 * Runs each job's call inside a try, so any exception leaves the answer preset before it, then
 * sends the final message and asks for one repaint.
 */
#include "jobs/maker_jobs.hpp"

#include <exception>

#include "maker/pairing_client.hpp"
#include "maker/updater.hpp"

namespace {

void repaint(const WakerHandle& waker) {
  if (waker) waker->request_repaint();
}

const char kUnexpectedFailure[] = "Something went wrong. Try again later.";

}  // namespace

void run_pairing_job(PairingJob job) {
  std::optional<RemotePlaylist> playlist;
  try {
    if (job.register_first) {
      Result<Device> device = register_device(job.secret, job.origin);
      // The code is sent before the poll, so the application has it before the poll's answer.
      if (device) job.tx.send(worker::PairingCode{std::move(device).value()});
    }
    Result<std::optional<RemotePlaylist>> polled = fetch_remote_playlist(job.secret, job.origin);
    if (polled) playlist = std::move(polled).value();
  } catch (...) {
    // A failed exchange looks like one with nothing waiting; the answer below must still go out.
  }
  job.tx.send(worker::RemotePlaylistPolled{std::move(playlist)});
  repaint(job.waker);
}

void run_update_check_job(UpdateCheckJob job) {
  // Preset to the generic failure text: this is what is sent when check_for_update throws.
  Result<std::optional<UpdateInfo>> result = error_text(kUnexpectedFailure);
  try {
    result = check_for_update(job.feed_url);
  } catch (...) {
  }
  job.tx.send(worker::UpdateChecked{std::move(result), job.silent});
  repaint(job.waker);
}

void run_installer_job(InstallerJob job) {
  // Same preset as the update check: a throwing download answers with the generic text.
  Result<std::string> path = error_text(kUnexpectedFailure);
  try {
    path = download_installer(job.info, job.progress, job.check);
  } catch (...) {
  }
  job.tx.send(worker::InstallerReady{std::move(path)});
  repaint(job.waker);
}
