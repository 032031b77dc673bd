/*
 * Resets the engine loop before and after each test and catches the log lines in between, so a
 * test starts from an empty engine and can ask what was logged. Derived fixtures call SetUp()
 * first and TearDown() last, so their own state lives inside that span.
 */
#pragma once
// A clean engine per test: no objects, no scenes, no hooks; frames advance by a fixed step.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace TolqTest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tolq::Engine::EngineLoop::Get().Reset();
        logs_.clear();
        previousSink_ = Tolq::Log::SetSink(
            [this](Tolq::LogLevel, std::string_view t) { logs_.emplace_back(t); });
    }
    void TearDown() override {
        // The reset comes before the sink goes back, so what it logs still lands in logs_. The
        // sink holds this fixture's pointer and must not outlive it.
        Tolq::Engine::EngineLoop::Get().Reset();
        Tolq::Log::SetSink(previousSink_);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) Tolq::Engine::EngineLoop::Get().Frame(dt);
    }
    bool Logged(std::string_view part) const {
        for (auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs_;

private:
    Tolq::Log::Sink previousSink_;
};

}  // namespace TolqTest
