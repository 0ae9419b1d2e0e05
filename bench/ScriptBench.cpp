// Cost of the script host's entry points and of a luabind method call.
#include "Quarnel/Core/Script/ScriptHost.h"

#include <benchmark/benchmark.h>
#include <luabind/luabind.hpp>

namespace {

class Counter
{
public:
    int Bump(int by)
    {
        m_value += by;
        return m_value;
    }

private:
    int m_value = 0;
};

// Registers the class, sets the global and defines the script functions on the first call only, as
// every benchmark here shares the one ScriptHost instance. Actor.n and the counter's value
// therefore carry on growing from one run to the next.
ScriptHost& PreparedHost()
{
    static bool prepared = false;
    ScriptHost& host = ScriptHost::Instance();
    if (!prepared) {
        luabind::module(host.GetLuaState())[luabind::class_<Counter>("BenchCounter").def("Bump", &Counter::Bump)];
        // Static because Lua is given only its address, which BumpMany still uses in later
        // benchmarks. The class is registered first so that luabind knows the type of the pointer.
        static Counter counter;
        host.SetGlobal("counter", &counter);
        host.DoString("function Add(a, b) return a + b end "
                      "Actor = { n = 0 } "
                      "function Actor:Tick() self.n = self.n + 1 end "
                      "function BumpMany(n) local c = counter for i = 1, n do c:Bump(1) end end");
        prepared = true;
    }
    return host;
}

void BM_CallFunctionByName(benchmark::State& state)
{
    ScriptHost& host = PreparedHost();
    for (auto _ : state)
        host.ScriptCall<void>("Add", 1.5, 2.5);
}
BENCHMARK(BM_CallFunctionByName);

void BM_ScriptCallWithNumberResult(benchmark::State& state)
{
    ScriptHost& host = PreparedHost();
    double sum = 0;
    for (auto _ : state)
        sum += host.ScriptCall<double>("Add", 1.5, 2.5);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ScriptCallWithNumberResult);

void BM_CallMethodOnLuaObject(benchmark::State& state)
{
    ScriptHost& host = PreparedHost();
    // Looked up once outside the loop, so the timing covers the call to Tick and not the search
    // for the global.
    luabind::object actor = luabind::globals(host.GetLuaState())["Actor"];
    for (auto _ : state)
        host.CallMethod(actor, "Tick");
}
BENCHMARK(BM_CallMethodOnLuaObject);

void BM_DoStringSmallChunk(benchmark::State& state)
{
    ScriptHost& host = PreparedHost();
    // Last is a global, so each iteration overwrites the same entry and the Lua state does not
    // grow.
    for (auto _ : state)
        host.DoString("local x = 1 + 2 Last = x");
}
BENCHMARK(BM_DoStringSmallChunk);

// Lua calling a method of a bound C++ class, 1000 calls per iteration.
void BM_LuabindMethodCall(benchmark::State& state)
{
    ScriptHost& host = PreparedHost();
    // Spreads the cost of entering the script over many calls. With 1,000 iterations in 0.12 s,
    // the counter holds 1,000,000 calls; the rate divides that by the time and the inversion gives
    // 120 ns per call.
    constexpr int kCalls = 1000;
    for (auto _ : state)
        host.ScriptCall<void>("BumpMany", kCalls);
    // Seconds per call, printed with its prefix (e.g. "120n").
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCalls,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LuabindMethodCall);

} // namespace
