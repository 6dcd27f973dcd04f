// The library's one pool of worker threads, shared by every batch call (the command
// regmap24-classify and the Python module classify through the batch API). A call hands
// the pool a range of indices; the calling thread and up to threads - 1 workers take
// blocks of it from one counter until it is done, so a slow block never leaves the others
// idle. Several calls (from several threads) may run at once; the caller always works on
// its own call, so a call ends even when every worker is busy elsewhere.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace regmap {

class ThreadPool {
 public:
  // A pool with no workers yet; run() starts them as calls ask for them, at most
  // kMaxWorkers.
  ThreadPool() = default;
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  static constexpr unsigned kMaxWorkers = 63;

  // The pool of the process, started at its first use.
  static ThreadPool& shared();

  // The threads of a call: `threads`, or one per processor for 0.
  static unsigned resolve(unsigned threads) noexcept;

  // Calls body(begin, end) for disjoint blocks [begin, end) of at most `block` indices that
  // cover [0, n) once, on the calling thread and on up to threads - 1 workers (0: one per
  // processor). Returns when every block is done. The first exception of a block stops the
  // handing out of further blocks and is thrown again here once no thread is left in the
  // call; blocks already handed out still end. n == 0 calls nothing.
  template <class Body>
  void run(std::size_t n, unsigned threads, std::size_t block, Body&& body) {
    run_erased(n, threads, block, &body, [](void* b, std::size_t begin, std::size_t end) {
      (*static_cast<Body*>(b))(begin, end);
    });
  }

  // Workers started so far.
  unsigned workers() const;

 private:
  struct Job;
  using Invoke = void (*)(void*, std::size_t, std::size_t);
  void run_erased(std::size_t n, unsigned threads, std::size_t block, void* body, Invoke invoke);
  void work();
  static void take_blocks(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job*> jobs_;  // calls that still want helpers
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

}  // namespace regmap
