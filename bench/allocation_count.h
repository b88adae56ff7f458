#pragma once
// Every benchmark program counts the allocations of its own global operator new (world_bench.cpp).

/// Allocations made so far by the whole program.
long long AllocationCount();
