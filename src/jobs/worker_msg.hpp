#pragma once
// The one message type background threads send to the application, and its channel.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "maker/pairing_records.hpp"
#include "maker/update_records.hpp"
#include "platform/channel.hpp"
#include "platform/result.hpp"
#include "provider/detail_records.hpp"
#include "store/model.hpp"

namespace worker {

struct CatalogLoaded {
  Result<CatalogHandle> catalog;
  uint64_t playlist_id = 0;
  bool from_cache = false;
  bool refresh_follows = false;
  uint64_t load_seq = 0;  // the load that sent it; answers of superseded loads are dropped
};

struct AccountChecked {
  uint64_t playlist_id = 0;
  Account account;
  uint64_t load_seq = 0;
};

struct SeriesInfoReady {
  uint64_t playlist_id = 0;
  uint64_t series_id = 0;
  Result<SeriesInfo> info;
};

struct MovieInfoReady {
  uint64_t playlist_id = 0;
  uint64_t stream_id = 0;
  Result<MovieInfo> info;
};

struct GuideReady {
  uint64_t playlist_id = 0;
  uint64_t stream_id = 0;
  Result<std::vector<GuideEntry>> entries;
};

struct UpdateChecked {
  Result<std::optional<UpdateInfo>> result;
  bool silent = false;
};

struct InstallerReady {
  Result<std::string> path;
};

struct PairingCode {
  Device device;
};

struct RemotePlaylistPolled {
  std::optional<RemotePlaylist> playlist;
};

}  // namespace worker

// Variants in declaration order: CatalogLoaded, Account, SeriesInfo, MovieInfo, Guide, UpdateChecked,
// InstallerReady, PairingCode, RemotePlaylist.
using WorkerMsg = std::variant<worker::CatalogLoaded, worker::AccountChecked, worker::SeriesInfoReady,
                               worker::MovieInfoReady, worker::GuideReady, worker::UpdateChecked,
                               worker::InstallerReady, worker::PairingCode, worker::RemotePlaylistPolled>;

using WorkerChannel = Channel<WorkerMsg>;
using WorkerSender = WorkerChannel::Sender;
using WorkerReceiver = WorkerChannel::Receiver;
