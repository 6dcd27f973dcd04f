#include "library/thread_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

namespace regmap {

// One call of run(): the range, the next block to hand out, and who is working on it.
struct ThreadPool::Job {
  std::size_t n = 0;
  std::size_t block = 1;
  void* body = nullptr;
  Invoke invoke = nullptr;
  std::atomic<std::size_t> next{0};
  unsigned helpers_wanted = 0;  // workers that may still join (under the pool's mutex)
  unsigned inside = 0;          // workers inside the call now (under the pool's mutex)
  std::condition_variable left;
  std::mutex error_mutex;
  std::exception_ptr error;
};

ThreadPool& ThreadPool::shared() {
  // Never destroyed: workers may outlive static destruction of other objects at exit.
  static ThreadPool* const pool = new ThreadPool;
  return *pool;
}

unsigned ThreadPool::resolve(unsigned threads) noexcept {
  if (threads > 0) return threads;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

unsigned ThreadPool::workers() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<unsigned>(threads_.size());
}

void ThreadPool::take_blocks(Job& job) {
  for (;;) {
    const std::size_t begin = job.next.fetch_add(job.block, std::memory_order_relaxed);
    if (begin >= job.n) return;
    const std::size_t end = std::min(job.n, begin + job.block);
    try {
      job.invoke(job.body, begin, end);
    } catch (...) {
      {
        const std::lock_guard<std::mutex> lock(job.error_mutex);
        if (!job.error) job.error = std::current_exception();
      }
      // No further block is handed out.
      job.next.store(job.n, std::memory_order_relaxed);
      return;
    }
  }
}

void ThreadPool::run_erased(std::size_t n, unsigned threads, std::size_t block, void* body,
                            Invoke invoke) {
  if (n == 0) return;
  Job job;
  job.n = n;
  job.block = std::max<std::size_t>(1, block);
  job.body = body;
  job.invoke = invoke;
  const std::size_t blocks = (n + job.block - 1) / job.block;
  const unsigned helpers = static_cast<unsigned>(
      std::min<std::size_t>({resolve(threads) - 1, blocks - 1, kMaxWorkers}));
  if (helpers > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Start the workers this call asks for; one that cannot be started leaves its share to
    // the others and to the caller.
    while (threads_.size() < helpers) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        break;
      }
    }
    job.helpers_wanted = helpers;
    jobs_.push_back(&job);
    lock.unlock();
    wake_.notify_all();
  }
  take_blocks(job);
  if (helpers > 0) {
    std::unique_lock<std::mutex> lock(mutex_);
    // No worker joins from now on; wait for those inside.
    const auto it = std::find(jobs_.begin(), jobs_.end(), &job);
    if (it != jobs_.end()) jobs_.erase(it);
    job.left.wait(lock, [&job] { return job.inside == 0; });
  }
  if (job.error) std::rethrow_exception(job.error);
}

void ThreadPool::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job& job = *jobs_.front();
    ++job.inside;
    if (--job.helpers_wanted == 0) jobs_.pop_front();
    lock.unlock();
    take_blocks(job);
    lock.lock();
    if (--job.inside == 0) job.left.notify_all();
  }
}

}  // namespace regmap
