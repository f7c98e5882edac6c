#pragma once
// Background jobs that talk to the maker's services: the pairing exchange, the update check and the
// installer download. Each runs on its own thread, answers through the worker channel and asks for a
// repaint.
#include <string>

#include "maker/installer.hpp"
#include "maker/update_records.hpp"
#include "platform/build_config.hpp"
#include "platform/waker.hpp"
#include "jobs/worker_msg.hpp"

struct PairingJob {
  WorkerSender tx;
  std::string secret;
  WakerHandle waker;
  bool register_first = false;  // register the secret before asking for a playlist
  std::string origin = std::string(build_config::pairing_origin());
};

struct UpdateCheckJob {
  WorkerSender tx;
  WakerHandle waker;
  bool silent = false;
  std::string feed_url = std::string(build_config::update_feed_url());
};

struct InstallerJob {
  WorkerSender tx;
  UpdateInfo info;
  DownloadProgressHandle progress;
  WakerHandle waker;
  SignatureCheck check = system_signature_check();
};

// Sends `PairingCode` after a successful registration, then always exactly one `RemotePlaylistPolled`.
void run_pairing_job(PairingJob job);
// Sends one `UpdateChecked` with the job's `silent` flag.
void run_update_check_job(UpdateCheckJob job);
// Sends one `InstallerReady` with the saved installer's path or the error text.
void run_installer_job(InstallerJob job);
