#pragma once

#include <algorithm>
#include <cstdint>

namespace vorkal {

/// Where long work reports how far it got, without knowing who shows it: the model takes a
/// Progress*, the screens hand it a ProgressLine.
///
/// The work calls update() as it goes, as often as it likes: only every `updatesPerReport`
/// calls reach report(), so that a call per row costs next to nothing.
class Progress {
 public:
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  /// Reports `done` of `total` (a total of 0 or less: not known).
  void update(std::int64_t done, std::int64_t total) {
    if (!active_ || ++calls_ < updatesPerReport_) return;
    calls_ = 0;
    report(done, total);
  }

 protected:
  /// An inactive progress never reports.
  Progress(bool active, int updatesPerReport)
      : active_(active), updatesPerReport_(std::max(updatesPerReport, 1)) {}
  ~Progress() = default;

  virtual void report(std::int64_t done, std::int64_t total) = 0;
  /// Later updates report nothing.
  void stop() { active_ = false; }
  bool active() const { return active_; }

 private:
  bool active_;
  int updatesPerReport_;
  int calls_ = 0;
};

}  // namespace vorkal
