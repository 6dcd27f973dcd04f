// The library's thread pool: every index of a call done exactly once, whatever the number
// of points, threads and the block size; an exception of a block comes back to the caller
// without hanging the pool; calls from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "library/thread_pool.h"

namespace regmap {
namespace {

// Runs a call of n indices and checks that each was done once.
void expect_each_index_once(ThreadPool& pool, std::size_t n, unsigned threads, std::size_t block) {
  const auto done = std::make_unique<std::atomic<int>[]>(n + 1);
  std::atomic<std::size_t> calls{0};
  pool.run(n, threads, block, [&](std::size_t begin, std::size_t end) {
    ++calls;
    ASSERT_LT(begin, end);
    ASSERT_LE(end, n);
    ASSERT_LE(end - begin, std::max<std::size_t>(block, 1));
    for (std::size_t i = begin; i < end; ++i) ++done[i];
  });
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(done[i].load(), 1) << "index " << i << " of " << n << ", " << threads << " threads, block " << block;
  }
  if (n == 0) {
    EXPECT_EQ(calls.load(), 0u);
  }
}

TEST(ThreadPool, EveryIndexOnceWhateverTheSplit) {
  ThreadPool pool;
  // Zero points, fewer points than threads, one block, uneven last blocks, many blocks.
  for (const std::size_t n : {0, 1, 2, 5, 255, 256, 257, 1000, 100003}) {
    for (const unsigned threads : {0u, 1u, 2u, 3u, 8u, 40u}) {
      for (const std::size_t block : {0, 1, 7, 256}) expect_each_index_once(pool, n, threads, block);
    }
  }
  EXPECT_LE(pool.workers(), ThreadPool::kMaxWorkers);
}

TEST(ThreadPool, OneThreadStartsNoWorker) {
  ThreadPool pool;
  expect_each_index_once(pool, 10000, 1, 16);
  EXPECT_EQ(pool.workers(), 0u);
  const std::thread::id caller = std::this_thread::get_id();
  pool.run(100, 1, 1, [&](std::size_t, std::size_t) { EXPECT_EQ(std::this_thread::get_id(), caller); });
}

// More threads than points: no more workers than blocks take part, and all blocks are done.
TEST(ThreadPool, MoreThreadsThanPoints) {
  ThreadPool pool;
  expect_each_index_once(pool, 3, 16, 1);
  EXPECT_LE(pool.workers(), 2u);
}

// The workers share the blocks: with blocks that wait a little, more than one thread works.
TEST(ThreadPool, WorkersShareTheBlocks) {
  ThreadPool pool;
  std::mutex mutex;
  std::set<std::thread::id> ids;
  pool.run(200, 3, 1, [&](std::size_t, std::size_t) {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      ids.insert(std::this_thread::get_id());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  EXPECT_GT(ids.size(), 1u);
  EXPECT_LE(ids.size(), 3u);
}

// An exception of a block, on the caller or on a worker, ends the call with that exception
// once every thread has left it; the pool serves the next call as before.
TEST(ThreadPool, ExceptionsComeBackAndDoNotHang) {
  ThreadPool pool;
  for (const std::size_t thrower : {std::size_t{0}, std::size_t{37}, std::size_t{9999}}) {
    std::atomic<int> after{0};
    EXPECT_THROW(pool.run(10000, 4, 8,
                          [&](std::size_t begin, std::size_t end) {
                            if (begin <= thrower && thrower < end) throw std::runtime_error("block failed");
                            ++after;
                          }),
                 std::runtime_error)
        << thrower;
    expect_each_index_once(pool, 5000, 4, 8);
  }
  // Every block throws: one exception comes back.
  EXPECT_THROW(pool.run(1000, 4, 1, [](std::size_t, std::size_t) { throw std::logic_error("all"); }),
               std::logic_error);
  // A thrown exception stops the handing out of blocks: far fewer than all are done.
  std::atomic<int> started{0};
  EXPECT_THROW(pool.run(100000, 1, 1,
                        [&](std::size_t begin, std::size_t) {
                          ++started;
                          if (begin == 10) throw std::runtime_error("stop");
                        }),
               std::runtime_error);
  EXPECT_EQ(started.load(), 11);
}

// Calls from several threads at once share the workers; each call gets all its indices.
TEST(ThreadPool, CallsFromSeveralThreadsAtOnce) {
  ThreadPool& pool = ThreadPool::shared();
  std::vector<std::thread> callers;
  for (int k = 0; k < 6; ++k) {
    callers.emplace_back([&pool, k] {
      for (int round = 0; round < 20; ++round) {
        expect_each_index_once(pool, 3000 + 17 * static_cast<std::size_t>(k), 1 + k % 4, 13);
      }
    });
  }
  for (std::thread& t : callers) t.join();
}

}  // namespace
}  // namespace regmap
