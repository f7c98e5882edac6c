/*
 * Senders and the receiver share one Channel through shared_ptr. send appends under the mutex and
 * try_recv pops from the front under it. The receiver's destructor marks the channel closed and
 * empties the queue, so every later send fails.
 */
#pragma once
// Unbounded many-producer, one-consumer channel. Senders outliving the receiver drop their messages.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

template <class T>
class Channel {
 public:
  class Sender {
   public:
    Sender() = default;
    explicit Sender(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    // False when the receiving end is gone and the message was dropped.
    bool send(T value) const {
      if (!channel_) return false;
      std::lock_guard lock(channel_->mutex_);
      // Set only by the receiver's destructor, so a send after that returns false instead of
      // queuing a message nobody will read.
      if (channel_->closed_) return false;
      channel_->queue_.push_back(std::move(value));
      return true;
    }

   private:
    std::shared_ptr<Channel> channel_;
  };

  class Receiver {
   public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
      // A default or moved-from receiver holds no channel and closes nothing.
      if (!channel_) return;
      std::lock_guard lock(channel_->mutex_);
      channel_->closed_ = true;
      channel_->queue_.clear();
    }
    std::optional<T> try_recv() const {
      // Requires a receiver made by open or moved from one.
      std::lock_guard lock(channel_->mutex_);
      if (channel_->queue_.empty()) return std::nullopt;
      T value = std::move(channel_->queue_.front());
      channel_->queue_.pop_front();
      return value;
    }

   private:
    std::shared_ptr<Channel> channel_;
  };

  static std::pair<Sender, Receiver> open() {
    auto channel = std::make_shared<Channel>();
    return {Sender(channel), Receiver(channel)};
  }

 private:
  std::mutex mutex_;
  std::deque<T> queue_;
  bool closed_ = false;
};
