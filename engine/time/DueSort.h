#pragma once
// The order a turn's timed calls run in: by due time, and among equal times
// in the order they were scheduled (a call type with `due`, never negative).
// The scheduler hands the calls over in scheduling order, so a stable sort by
// due time gives exactly that order.
//
// A few calls are sorted by insertion; many by a radix sort over the bits of
// the due times (never negative, so their bits order as the numbers do),
// skipping the bytes that all calls share. It beats std::stable_sort by a
// wide margin on a turn of thousands of calls (bench/timed_calls_bench.cpp).
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

template <class Call> void sortByDue(std::vector<Call>& calls, std::vector<Call>& scratch) {
    if (calls.size() <= 32) {
        for (std::size_t i = 1; i < calls.size(); ++i) {
            const Call c = calls[i];
            std::size_t j = i;
            for (; j > 0 && calls[j - 1].due > c.due; --j) {
                calls[j] = calls[j - 1];
            }
            calls[j] = c;
        }
        return;
    }
    auto keyOf = [](const Call& c) {
        return std::bit_cast<std::uint64_t>(c.due);
    };
    scratch.resize(calls.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const Call& c : calls) {
            ++start[((keyOf(c) >> shift) & 0xff) + 1];
        }
        if (std::any_of(start.begin(), start.end(),
                        [n = calls.size()](std::size_t count) { return count == n; })) {
            continue; // every call has the same byte here
        }
        for (std::size_t b = 1; b < start.size(); ++b) {
            start[b] += start[b - 1];
        }
        for (const Call& c : calls) {
            scratch[start[(keyOf(c) >> shift) & 0xff]++] = c;
        }
        calls.swap(scratch);
    }
}

} // namespace eng
