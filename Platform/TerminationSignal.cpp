#include "Platform/TerminationSignal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<unsigned> g_requests{0};
static_assert(std::atomic<unsigned>::is_always_lock_free, "the handler only bumps a lock-free counter");

const int kSignals[] = {SIGTERM, SIGINT};
struct sigaction g_previous[2];
bool g_installed = false;

void OnSignal(int)
{
    g_requests.fetch_add(1, std::memory_order_relaxed);
}

// How long a body that started no process of its own is waited for after a request.
constexpr auto kGrace = std::chrono::seconds(2);
constexpr auto kPoll = std::chrono::milliseconds(20);

// The processes a thread started and that still run.
void KillChildrenOf(pid_t thread)
{
    std::ifstream list("/proc/self/task/" + std::to_string(thread) + "/children");
    long child = 0;
    while (list >> child)
        if (child > 0)
            kill(static_cast<pid_t>(child), SIGKILL); // it inherited our handler: TERM would only count
}

struct SRun
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int result = 0;
    std::atomic<pid_t> thread{0};
};

} // namespace

void TerminationSignal::Install()
{
    if (g_installed)
        return;
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        if (g_previous[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: a wait the signal interrupts looks at the request at once.
        sigaction(kSignals[i], &action, nullptr);
    }
    g_installed = true;
}

void TerminationSignal::Uninstall()
{
    if (!g_installed)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

unsigned TerminationSignal::Requests()
{
    return g_requests.load(std::memory_order_relaxed);
}

void TerminationSignal::Reset()
{
    g_requests.store(0);
}

std::optional<int> TerminationSignal::RunUntilRequest(const std::function<int()>& body)
{
    if (Requested())
        return std::nullopt;
    // Shared with the helper, which may outlive this call when its body cannot be ended.
    auto run = std::make_shared<SRun>();
    std::thread helper([run, body] {
        run->thread = gettid();
        int result = body();
        std::lock_guard<std::mutex> lock(run->mutex);
        run->result = result;
        run->finished = true;
        run->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(run->mutex);
    while (!run->finished && !Requested())
        run->done.wait_for(lock, kPoll);
    if (run->finished) {
        lock.unlock();
        helper.join();
        return run->result;
    }
    // The body's processes are looked for again until it ends: one may be starting as the
    // request comes.
    const auto deadline = std::chrono::steady_clock::now() + kGrace;
    while (!run->finished && std::chrono::steady_clock::now() < deadline) {
        if (pid_t thread = run->thread)
            KillChildrenOf(thread);
        run->done.wait_for(lock, kPoll);
    }
    const bool finished = run->finished;
    lock.unlock();
    if (finished)
        helper.join();
    else
        helper.detach(); // holds only its own share of the state
    return std::nullopt;
}

} // namespace Platform
