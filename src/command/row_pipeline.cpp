#include "command/row_pipeline.h"

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "library/classification_setup.h"
#include "transitions/classification.h"

namespace regmap {

namespace {

void report_bad_row(long number, const char* problem) {
  const std::string line =
      "regmap24-classify: line " + std::to_string(number) + ": " + problem + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Rows per chunk, and chunks in the ring per worker: one being classified, one waiting,
// while the reader fills and writes others.
constexpr int kChunkRows = 1024;
constexpr int kChunksPerWorker = 2;

struct Chunk {
  enum class State { Free, Parsed, Working, Done };
  State state = State::Free;
  long sequence = 0;
  int rows = 0;
  double jg[kChunkRows];
  double jl[kChunkRows];
  char text[kChunkRows * kMaxCsvRow];
  std::size_t text_size = 0;
};

class Pipeline {
 public:
  Pipeline(const Fluids& fluids, int workers)
      : fluids_(fluids), ring_(static_cast<std::size_t>(workers * kChunksPerWorker)) {
    for (auto& c : ring_) c = std::make_unique<Chunk>();
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  }
  ~Pipeline() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    work_ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void run(RowInput& in, OutputBuffer& out) {
    const long ring = static_cast<long>(ring_.size());
    long filled = 0, written = 0;
    bool end = false;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      // Fill the free chunks ahead of the writer.
      while (!end && filled - written < ring) {
        Chunk& c = *ring_[static_cast<std::size_t>(filled % ring)];
        lock.unlock();
        c.rows = 0;
        while (c.rows < kChunkRows && in.next(c.jg[c.rows], c.jl[c.rows])) ++c.rows;
        end = c.rows < kChunkRows;
        lock.lock();
        if (c.rows == 0) break;
        c.sequence = filled++;
        c.state = Chunk::State::Parsed;
        work_ready_.notify_one();
      }
      if (written == filled) return;
      // Write the oldest chunk when it is done.
      Chunk& c = *ring_[static_cast<std::size_t>(written % ring)];
      done_.wait(lock, [&c] { return c.state == Chunk::State::Done; });
      lock.unlock();
      out.put(std::string_view(c.text, c.text_size));
      lock.lock();
      c.state = Chunk::State::Free;
      ++written;
    }
  }

 private:
  void work() {
    // Each worker classifies on its own thread's record.
    set_up_classification(fluids_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      Chunk* next = nullptr;
      work_ready_.wait(lock, [&] {
        for (auto& c : ring_) {
          if (c->state == Chunk::State::Parsed && (next == nullptr || c->sequence < next->sequence)) {
            next = c.get();
          }
        }
        return next != nullptr || stop_;
      });
      if (next == nullptr) return;
      next->state = Chunk::State::Working;
      lock.unlock();
      TextBlock text(next->text, sizeof next->text);
      for (int i = 0; i < next->rows; ++i) {
        write_csv_row(text, next->jg[i], next->jl[i], classify_point(next->jg[i], next->jl[i]));
      }
      next->text_size = text.text().size();
      lock.lock();
      next->state = Chunk::State::Done;
      done_.notify_one();
    }
  }

  const Fluids fluids_;
  std::vector<std::unique_ptr<Chunk>> ring_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable done_;
  bool stop_ = false;
};

}  // namespace

bool RowInput::next(double& jg, double& jl) {
  std::string_view line;
  bool too_long = false;
  while (reader_.next(line, too_long)) {
    ++number_;
    const Row row = too_long ? Row{RowKind::Bad, 0, 0, "line too long"} : parse_row(line);
    if (row.kind == RowKind::Blank || row.kind == RowKind::Comment) continue;
    const bool may_be_header = first_;
    first_ = false;
    if (row.kind == RowKind::Header && may_be_header) continue;
    if (row.kind != RowKind::Point) {
      report_bad_row(number_, row.kind == RowKind::Header
                                  ? "a header is allowed only on the first row"
                                  : row.problem);
      bad_ = true;
      continue;
    }
    jg = row.jg;
    jl = row.jl;
    return true;
  }
  if (reader_.error() != 0) {
    const std::string text = std::string("regmap24-classify: cannot read the input: ") +
                             std::strerror(reader_.error()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    bad_ = true;
  }
  return false;
}

void classify_rows(const Fluids& fluids, RowInput& in, OutputBuffer& out, int threads) {
  out.put(kCsvHeader);
  if (threads <= 1) {
    set_up_classification(fluids);
    double jg = 0, jl = 0;
    while (in.next(jg, jl)) {
      write_csv_row(out, jg, jl, classify_point(jg, jl));
      if (out.error() != 0) return;
    }
    return;
  }
  Pipeline pipeline(fluids, threads);
  pipeline.run(in, out);
}

}  // namespace regmap
