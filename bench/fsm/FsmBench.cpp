// One engine frame of 100 to 3,000 running state machines (blinkers, counters, movers and pairs
// of pingers, from the demo definitions in Fsm/), beside the same behaviours written as plain
// components, and a floor of as many components whose Update does nothing; and as many machines
// waiting in a state none of whose actions updates, beside that floor. Also the cost of one event
// that switches a machine's state, beside a hand-written switch.
//
// By default a run takes 5 repetitions of each case, interleaved, and ends with the ratios of the
// medians of that same run: this machine is shared, and only ratios from one run compare.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fsm/StateMachine.h"

using namespace Tolq::Engine;

namespace {

void Fresh() {
    EngineLoop::Get().Reset();
    Tolq::Log::SetEcho(false);
    static bool rooted = false;
    if (!rooted) {
        const char* assets = std::getenv("TOLQ_ASSETS");
        Resources::SetRoot(std::string(assets ? assets : "assets") + "/Resources");
        rooted = true;
    }
}

// Pingers play in pairs (an odd one out with itself). In a ring the first one's ping reaches
// the last before that one's own ping is out, which then never leaves: the ring goes quiet one
// pinger a round, and a size would be measured busy or quiet depending on how many frames its
// run took.
void Partner(StateMachine* sm, StateMachine* peer) {
    sm->FindVariable("peer")->SetGameObjectValue(peer->gameObject());
}

void BuildMachines(int count) {
    const char* kinds[] = {"Fsm/DemoBlink", "Fsm/DemoCounter", "Fsm/DemoMover", "Fsm/DemoPinger"};
    StateMachine* waiting = nullptr;  // a pinger without its partner yet
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("m" + std::to_string(i));
        auto* sm = go->AddComponent<StateMachine>();
        auto def = FsmDefinition::LoadResource(kinds[i % 4]);
        if (!def)
            throw std::runtime_error(std::string("no ") + kinds[i % 4] +
                                     " (run from the repository root)");
        sm->SetDefinition(def);
        if (i % 4 == 0)
            sm->FindVariable("light")->SetGameObjectValue(GameObject::Create("light", go));
        if (i % 4 == 3) {
            if (waiting) {
                Partner(sm, waiting);
                Partner(waiting, sm);
                waiting = nullptr;
            } else {
                waiting = sm;
            }
        }
    }
    if (waiting) Partner(waiting, waiting);
}

// The same four behaviours, written by hand.
struct Blink : Component {
    GameObject* light = nullptr;
    float t = 0;
    bool on = true;
    void Start() override { light->SetActive(true); }
    void Update() override {
        t += Time::deltaTime();
        if (t >= 0.25f) {
            t = 0;
            on = !on;
            light->SetActive(on);
        }
    }
};
struct Counter : Component {
    int n = 0;
    void Update() override {
        if (++n > 30) n = 0;
    }
};
struct Mover : Component {
    float x = 0, dir = 2;
    void Update() override {
        x += dir * Time::deltaTime();
        Vector3 p = transform()->localPosition();
        p.x = x;
        transform()->SetLocalPosition(p);
        if ((dir > 0 && x > 1) || (dir < 0 && x < -1)) dir = -dir;
    }
};
struct Pinger : Component {
    Pinger* peer = nullptr;
    float t = 0;
    bool serving = true;
    int hits = 0;
    void Ping() {
        ++hits;
        serving = true;
        t = 0;
    }
    void Update() override {
        if (!serving) return;
        t += Time::deltaTime();
        if (t >= 0.2f) {
            serving = false;
            peer->Ping();
        }
    }
};
struct Idle : Component {
    void Update() override {}
};

void BuildHandwritten(int count) {
    Pinger* waiting = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* go = GameObject::Create("m" + std::to_string(i));
        switch (i % 4) {
            case 0:
                go->AddComponent<Blink>()->light = GameObject::Create("light", go);
                break;
            case 1:
                go->AddComponent<Counter>();
                break;
            case 2:
                go->AddComponent<Mover>();
                break;
            case 3: {
                auto* p = go->AddComponent<Pinger>();
                if (waiting) {
                    p->peer = waiting;
                    waiting->peer = p;
                    waiting = nullptr;
                } else {
                    waiting = p;
                }
            }
        }
    }
    if (waiting) waiting->peer = waiting;
}

void Run(benchmark::State& state, void (*build)(int)) {
    Fresh();
    build(static_cast<int>(state.range(0)));
    for (int i = 0; i < 120; ++i) EngineLoop::Get().Frame(1.0f / 60.0f);
    for (auto _ : state) EngineLoop::Get().Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EngineLoop::Get().Reset();
}

void BM_Frame_StateMachines(benchmark::State& s) {
    Run(s, &BuildMachines);
}
void BM_Frame_Handwritten(benchmark::State& s) {
    Run(s, &BuildHandwritten);
}
void BM_Frame_IdleComponents(benchmark::State& s) {
    Run(s, [](int n) {
        for (int i = 0; i < n; ++i)
            GameObject::Create("m" + std::to_string(i))->AddComponent<Idle>();
    });
}
// Machines of a level that wait for an event (a door, a switch): their state's actions ran on
// entry and none updates.
void BM_Frame_WaitingMachines(benchmark::State& s) {
    Run(s, [](int n) {
        auto def = FsmDefinition::Parse(R"({"states": [
            {"name": "Closed", "actions": [{"type": "SetInt", "variable": {"var": "n"}, "value": 1}],
             "transitions": {"Open": "Opened"}},
            {"name": "Opened", "actions": [{"type": "Wait", "time": 1}]}],
            "variables": {"n": {"type": "int"}}})",
                                        "bench");
        for (int i = 0; i < n; ++i)
            GameObject::Create("m" + std::to_string(i))
                ->AddComponent<StateMachine>()
                ->SetDefinition(def);
    });
}
// 300 is a busy level; the larger sizes show whether a machine's cost stays flat.
#define TOLQ_FRAME_SIZES Arg(100)->Arg(300)->Arg(1000)->Arg(3000)
BENCHMARK(BM_Frame_StateMachines)->TOLQ_FRAME_SIZES;
BENCHMARK(BM_Frame_Handwritten)->TOLQ_FRAME_SIZES;
BENCHMARK(BM_Frame_IdleComponents)->TOLQ_FRAME_SIZES;
BENCHMARK(BM_Frame_WaitingMachines)->TOLQ_FRAME_SIZES;

// One event switching between two states, each with one action.
void BM_Event_StateMachine(benchmark::State& state) {
    Fresh();
    auto* sm = GameObject::Create("m")->AddComponent<StateMachine>();
    sm->SetDefinition(FsmDefinition::Parse(R"({"states": [
        {"name": "A", "actions": [{"type": "AddInt", "variable": {"var": "n"}}], "transitions": {"Go": "B"}},
        {"name": "B", "actions": [{"type": "AddInt", "variable": {"var": "n"}}], "transitions": {"Go": "A"}}],
        "variables": {"n": {"type": "int"}}})",
                                           "bench"));
    EngineLoop::Get().Frame(1.0f / 60.0f);
    int sent = 0;
    for (auto _ : state) {
        sm->SendEvent("Go");
        // The per-frame switch budget guards against loops; a new frame now and then keeps
        // this honest loop of events under it.
        if (++sent == 900) {
            EngineLoop::Get().Frame(1.0f / 60.0f);
            sent = 0;
        }
    }
    benchmark::DoNotOptimize(sm->FindVariable("n")->Int());
    EngineLoop::Get().Reset();
}
BENCHMARK(BM_Event_StateMachine);

void BM_Event_Handwritten(benchmark::State& state) {
    struct Switch {
        int state = 0, n = 0;
        void Event(std::string_view e) {
            if (e == "Go") {
                state = 1 - state;
                ++n;
            }
        }
    } sw;
    std::string_view ev = "Go";
    for (auto _ : state) {
        benchmark::DoNotOptimize(ev);
        sw.Event(ev);
        benchmark::DoNotOptimize(sw.n);
    }
}
BENCHMARK(BM_Event_Handwritten);

// The console output, then per size the medians per machine and their ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" &&
                !r.run_name.args.empty())
                medians_[r.run_name.function_name][std::stoi(r.run_name.args)] =
                    r.GetAdjustedCPUTime() / std::stod(r.run_name.args);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto& machines = medians_["BM_Frame_StateMachines"];
        const auto& hand = medians_["BM_Frame_Handwritten"];
        const auto& idle = medians_["BM_Frame_IdleComponents"];
        const auto& waiting = medians_["BM_Frame_WaitingMachines"];
        if (machines.empty()) return;
        std::printf(
            "\nmedians, ns per machine | idle floor | hand-written | machines | "
            "machines / hand-written | waiting machines | waiting / idle\n");
        for (const auto& [n, m] : machines) {
            auto at = [n = n](const std::map<int, double>& row) {
                auto it = row.find(n);
                return it == row.end() ? 0.0 : it->second;
            };
            const double h = at(hand), i = at(idle), w = at(waiting);
            std::printf("%6d | %5.1f | %5.1f | %5.1f | %4.2fx | %5.1f | %4.2fx\n", n, i, h, m,
                        h > 0 ? m / h : 0.0, w, i > 0 ? w / i : 0.0);
        }
    }

private:
    std::map<std::string, std::map<int, double>> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    // Defaults first, so the command line still overrides them.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=5",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_display_aggregates_only=true"};
    for (auto& d : defaults) args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
