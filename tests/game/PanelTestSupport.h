#pragma once
// A random source that answers from a script and records what it was asked.

#include "quiz/uOvalButtonsPanelDraw.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct ScriptedRandom {
    std::deque<int> picks;
    std::vector<int> counts; // the count of every call

    // The source to hand over; this object must outlive it.
    TRandomIndex Source()
    {
        return [this](int count) {
            counts.push_back(count);
            if (picks.empty()) {
                ADD_FAILURE() << "random source asked more often than scripted";
                return 0;
            }
            const int pick = picks.front();
            picks.pop_front();
            return pick;
        };
    }
};
