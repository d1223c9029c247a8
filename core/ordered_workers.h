#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace spritel {

// Threads for `jobs` jobs: `wanted`, or every core when 0, but no more than there are jobs.
// WebAssembly without threads has the calling thread only.
inline unsigned workerCount([[maybe_unused]] unsigned wanted, [[maybe_unused]] std::size_t jobs)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return 1;
#else
    const unsigned threads = wanted != 0 ? wanted : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs, 1)));
#endif
}

// Jobs 0 .. count - 1 run on worker threads while the caller takes their results in order: job i
// may start only once the caller has taken job i - window, so at most `window` results wait at a
// time and memory stays flat however many jobs there are. A job that throws has its exception
// rethrown by take(); jobs after it may still run, but their results are dropped. With one thread
// no thread is started: take() runs each job itself.
template <typename Result>
class OrderedWorkers {
public:
    // work(job, worker) runs on worker `worker` (0 .. threads - 1), one job at a time per worker.
    using Work = std::function<Result(std::size_t job, unsigned worker)>;

    OrderedWorkers(std::size_t count, unsigned threads, std::size_t window, Work work)
        : count_(count), window_(window < 1 ? 1 : window), work_(std::move(work)), slots_(window_)
    {
        if (threads <= 1)
            return;
        threads_.reserve(threads);
        try {
            for (unsigned w = 0; w < threads; ++w)
                threads_.emplace_back([this, w] { run(w); });
        } catch (...) {
            stop();
            throw;
        }
    }

    ~OrderedWorkers() { stop(); }

    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;

    // Job `job`'s result; jobs are taken 0, 1, 2 ... in turn.
    Result take(std::size_t job)
    {
        if (threads_.empty())
            return work_(job, 0);
        Slot& slot = slots_[job % window_];
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return slot.job == job && (slot.result || slot.error); });
        std::optional<Result> result = std::move(slot.result);
        const std::exception_ptr error = slot.error;
        slot = Slot{};
        taken_ = job + 1;
        lock.unlock();
        free_.notify_all();
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }

private:
    struct Slot {
        std::size_t job = static_cast<std::size_t>(-1);
        std::optional<Result> result;
        std::exception_ptr error;
    };

    void run(unsigned worker)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            free_.wait(lock, [&] { return stopping_ || next_ >= count_ || next_ < taken_ + window_; });
            if (stopping_ || next_ >= count_)
                return;
            const std::size_t job = next_++;
            lock.unlock();
            std::optional<Result> result;
            std::exception_ptr error;
            try {
                result.emplace(work_(job, worker));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            Slot& slot = slots_[job % window_];
            slot.job = job;
            slot.result = std::move(result);
            slot.error = error;
            done_.notify_all();
        }
    }

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        free_.notify_all();
        for (auto& thread : threads_)
            thread.join();
        threads_.clear();
    }

    std::size_t count_;
    std::size_t window_;
    Work work_;
    std::vector<Slot> slots_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable free_; // a slot was taken, or the workers must stop
    std::condition_variable done_; // a job finished
    std::size_t next_ = 0;         // the next job to hand out
    std::size_t taken_ = 0;        // jobs the caller has taken
    bool stopping_ = false;
};

} // namespace spritel
